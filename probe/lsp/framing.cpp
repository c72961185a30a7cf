// framing.cpp - reading and writing Content-Length frames.
#include "lsp/framing.h"

#include <algorithm>

namespace quorvel::probe::lsp {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The Content-Length of a header (its fields, without the empty line), or nothing where
// it has none, names it twice differently, or gives something else than a decimal number.
std::optional<size_t> ContentLength(std::string_view header) {
  std::optional<size_t> length;
  while (!header.empty()) {
    const size_t end = std::min(header.find("\r\n"), header.size());
    const std::string_view field = header.substr(0, end);
    header.remove_prefix(std::min(end + 2, header.size()));
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    if (!SameLetters(Trim(field.substr(0, colon)), "content-length")) continue;  // Content-Type and others
    const std::string_view value = Trim(field.substr(colon + 1));
    if (value.empty() || value.size() > 18) return std::nullopt;
    size_t number = 0;
    for (const char c : value) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + static_cast<size_t>(c - '0');
    }
    if (length && *length != number) return std::nullopt;
    length = number;
  }
  return length;
}

// Where "Content-Length" (any letter case) begins in text after stray bytes on its line
// (not at a field's start, where it belongs to the header being read), or npos.
size_t FindStrayContentLength(std::string_view text) {
  static constexpr std::string_view kName = "content-length";
  for (size_t i = 1; i + kName.size() <= text.size(); ++i) {
    if (text[i - 1] != '\n' && SameLetters(text.substr(i, kName.size()), kName)) return i;
  }
  return std::string_view::npos;
}

}  // namespace

void FrameReader::Feed(std::string_view bytes) {
  if (skipping_ > 0) {
    const size_t drop = std::min(skipping_, bytes.size());
    skipping_ -= drop;
    bytes.remove_prefix(drop);
  }
  buffer_.append(bytes.data(), bytes.size());
}

void FrameReader::Consume(size_t n) {
  start_ += n;
  // Moved down once the consumed part is most of the buffer: each byte moves a bounded
  // number of times however many messages pass.
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > buffer_.size() / 2 && start_ > 4096) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
}

std::optional<Frame> FrameReader::Next() {
  if (skipping_ > 0) return std::nullopt;
  const std::string_view rest = std::string_view(buffer_).substr(start_);
  if (rest.empty()) return std::nullopt;
  const size_t end = rest.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    if (rest.size() <= kMaxHeader) return std::nullopt;
    // No header ends in sight: drop what came up to where a header could begin, so that
    // the next message is read again.
    const size_t next = FindStrayContentLength(rest);
    Consume(next != std::string_view::npos ? next : rest.size() - 13);
    return Frame{Frame::Kind::kBadHeader, {}};
  }
  const std::optional<size_t> length = ContentLength(rest.substr(0, end));
  const size_t bodyStart = end + 4;
  if (!length) {
    // Stray bytes before a header (what is left of a broken message): the header is
    // read from its own start; anything else is dropped up to its end.
    const size_t next = FindStrayContentLength(rest.substr(0, end));
    Consume(next != std::string_view::npos ? next : bodyStart);
    return Frame{Frame::Kind::kBadHeader, {}};
  }
  if (*length > maxContent_) {
    const size_t here = std::min(*length, rest.size() - bodyStart);
    Consume(bodyStart + here);
    skipping_ = *length - here;
    return Frame{Frame::Kind::kTooLarge, {}};
  }
  if (rest.size() - bodyStart < *length) return std::nullopt;
  Frame frame{Frame::Kind::kMessage, std::string(rest.substr(bodyStart, *length))};
  Consume(bodyStart + *length);
  return frame;
}

std::string FrameMessage(std::string_view content) {
  std::string out = "Content-Length: " + std::to_string(content.size()) + "\r\n\r\n";
  out.append(content.data(), content.size());
  return out;
}

}  // namespace quorvel::probe::lsp
