// list_document.cpp - the editor's text, the list's bytes, and positions between them.
#include "lsp/list_document.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "lsp/utf8_sequence.h"
#include "platform/cp932.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe::lsp {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The encoding named in the declaration at the top, lower-cased; empty for none.
std::string DeclaredEncoding(std::string_view bytes) {
  const size_t end = bytes.substr(0, 4096).find("?>");
  const std::string_view head = bytes.substr(0, end == std::string_view::npos ? 0 : end);
  const size_t at = head.find("encoding");
  if (at == std::string_view::npos) return {};
  size_t i = at + 8;
  while (i < head.size() && (head[i] == ' ' || head[i] == '=' || head[i] == '\t')) ++i;
  if (i >= head.size() || (head[i] != '"' && head[i] != '\'')) return {};
  const char quote = head[i++];
  std::string name;
  while (i < head.size() && head[i] != quote) name.push_back(Lower(head[i++]));
  return name;
}

// A character of the editor's text: its code point's length there, its bytes in the
// list and its length in the client's units.
struct Char {
  size_t textLength;
  size_t byteLength;
  char32_t codePoint;
};

Char CharAt(std::string_view text, size_t i, bool cp932) {
  size_t length = 1;
  const char32_t codePoint = static_cast<unsigned char>(text[i]) < 0x80
                                 ? static_cast<unsigned char>(text[i])
                                 : CodePointAt(text, i, &length);
  size_t bytes = length;
  if (cp932 && codePoint >= 0x80) {
    // As Windows writes it: a supplementary character as two default characters.
    bytes = codePoint >= 0x10000 ? 2 : (platform::Cp932FromUnit(static_cast<char16_t>(codePoint)) > 0xFF ? 2 : 1);
  }
  return {length, bytes, codePoint};
}

size_t Units(const Char &c, PositionEncoding encoding) {
  if (encoding == PositionEncoding::kUtf8) return c.textLength;
  return c.codePoint >= 0x10000 ? 2 : 1;
}

}  // namespace

ListEncoding EncodingOfBytes(std::string_view bytes) {
  ListEncoding encoding;
  encoding.bom = bytes.substr(0, 3) == kBom;
  const std::string_view body = bytes.substr(encoding.bom ? 3 : 0);
  bool ascii = true, wellFormed = true;
  for (size_t i = 0; i < body.size();) {
    if (static_cast<unsigned char>(body[i]) < 0x80) {
      ++i;
      continue;
    }
    ascii = false;
    const size_t length = Utf8SequenceAt(body, i);
    if (length == 0) {
      wellFormed = false;
      break;
    }
    i += length;
  }
  if (!ascii) {
    encoding.cp932 = !wellFormed;
    return encoding;
  }
  const std::string declared = DeclaredEncoding(body);
  encoding.cp932 = declared == "shift_jis" || declared == "shift-jis" || declared == "sjis" ||
                   declared == "x-sjis" || declared == "windows-31j" || declared == "cp932" ||
                   declared == "ms932" || declared == "ms_kanji" || declared == "csshiftjis";
  return encoding;
}

std::vector<size_t> LineStarts(std::string_view text) {
  std::vector<size_t> starts{0};
  // Most lists end their lines with LF alone: then memchr finds them, a large list's
  // lines in a few milliseconds on every change.
  if (std::memchr(text.data(), '\r', text.size()) == nullptr) {
    for (const char *at = text.data(), *end = text.data() + text.size();
         (at = static_cast<const char *>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) != nullptr;) {
      ++at;
      starts.push_back(static_cast<size_t>(at - text.data()));
    }
    return starts;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      starts.push_back(i + 1);
    } else if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      starts.push_back(i + 1);
    }
  }
  return starts;
}

ListDocument::ListDocument(std::string text, ListEncoding encoding)
    : text_(std::move(text)), encoding_(encoding) {
  Derive();
}

void ListDocument::Replace(std::string text) {
  text_ = std::move(text);
  Derive();
}

void ListDocument::Replace(Position from, Position to, std::string_view text, PositionEncoding encoding) {
  size_t begin = TextOffset(from, encoding), end = TextOffset(to, encoding);
  if (end < begin) std::swap(begin, end);
  text_.replace(begin, end - begin, text.data(), text.size());
  Derive();
}

void ListDocument::Encode(std::string_view text, bool cp932, std::string *bytes) {
  if (!cp932) {
    bytes->append(text.data(), text.size());
    return;
  }
  // Windows' conversion, a character at a time, the NUL included (the host stops there,
  // the doctor reports it): the same bytes as Utf8ToCp932Portable up to a NUL.
  for (size_t i = 0; i < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      bytes->push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    const Char c = CharAt(text, i, true);
    if (c.codePoint >= 0x10000) {
      *bytes += "??";
    } else {
      const uint16_t code = platform::Cp932FromUnit(static_cast<char16_t>(c.codePoint));
      if (code > 0xFF) bytes->push_back(static_cast<char>(code >> 8));
      bytes->push_back(static_cast<char>(code & 0xFF));
    }
    i += c.textLength;
  }
}

void ListDocument::Derive() {
  // An editor that hides the mark writes it back on saving; one that shows it has it in
  // the text already.
  prefix_ = encoding_.bom && text_.compare(0, 3, kBom) != 0 ? 3 : 0;
  // A UTF-8 list without a hidden mark is the text itself: no copy of a large list.
  textIsBytes_ = !encoding_.cp932 && prefix_ == 0;
  bytes_.clear();
  if (!textIsBytes_) {
    bytes_.assign(kBom.data(), prefix_);
    bytes_.reserve(prefix_ + text_.size());
    Encode(text_, encoding_.cp932, &bytes_);
  } else {
    bytes_.shrink_to_fit();
  }
  textLines_ = LineStarts(text_);
  // Code page 932 has no line break among its trail bytes: the lines are the same, and in
  // UTF-8 at the same offsets after the mark.
  if (encoding_.cp932) {
    const std::vector<size_t> byteLines = LineStarts(std::string_view(Bytes()).substr(prefix_));
    byteLines_.assign(byteLines.begin(), byteLines.end());
  } else {
    byteLines_.assign(textLines_.begin(), textLines_.end());
  }
  for (uint64_t &start : byteLines_) start += prefix_;
}

ListDocument::Walk ListDocument::WalkLine(size_t line0, uint64_t byteLimit, size_t unitLimit,
                                          PositionEncoding encoding, bool roundUp) const {
  Walk walk{textLines_[line0], byteLines_[line0], 0};
  while (walk.text < text_.size() && text_[walk.text] != '\n' && text_[walk.text] != '\r') {
    if (walk.byte >= byteLimit || walk.units >= unitLimit) break;
    const Char c = CharAt(text_, walk.text, encoding_.cp932);
    const size_t units = Units(c, encoding);
    // A limit inside this character: its start, or its end when rounding up.
    if ((walk.byte + c.byteLength > byteLimit || walk.units + units > unitLimit) && !roundUp) break;
    walk.text += c.textLength;
    walk.byte += c.byteLength;
    walk.units += units;
  }
  return walk;
}

size_t ListDocument::TextOffset(Position position, PositionEncoding encoding) const {
  if (position.line >= textLines_.size()) return text_.size();
  return WalkLine(position.line, std::numeric_limits<uint64_t>::max(), position.character, encoding, false).text;
}

uint64_t ListDocument::ByteOffset(Position position, PositionEncoding encoding) const {
  if (position.line >= textLines_.size()) return Bytes().size();
  return WalkLine(position.line, std::numeric_limits<uint64_t>::max(), position.character, encoding, false).byte;
}

size_t ListDocument::LineOfByte(uint64_t offset) const {
  return static_cast<size_t>(std::upper_bound(byteLines_.begin() + 1, byteLines_.end(), offset) - byteLines_.begin());
}

uint64_t ListDocument::LineStartByte(size_t line) const {
  if (line == 0) line = 1;
  return line > byteLines_.size() ? Bytes().size() : byteLines_[line - 1];
}

Position ListDocument::PositionOfByte(uint64_t offset, PositionEncoding encoding, bool roundUp,
                                      uint64_t *snapped) const {
  offset = std::min<uint64_t>(offset, Bytes().size());
  const size_t line0 = LineOfByte(offset) - 1;
  const Walk walk = WalkLine(line0, offset, std::numeric_limits<size_t>::max(), encoding, roundUp);
  if (roundUp && walk.byte < offset && line0 + 1 < byteLines_.size()) {
    // Inside the line break: the next line's start.
    if (snapped) *snapped = byteLines_[line0 + 1];
    return {line0 + 1, 0};
  }
  if (snapped) *snapped = walk.byte;
  return {line0, walk.units};
}

Position ListDocument::LineEnd(size_t line, PositionEncoding encoding) const {
  const size_t line0 = std::min(std::max<size_t>(line, 1), textLines_.size()) - 1;
  const Walk walk =
      WalkLine(line0, std::numeric_limits<uint64_t>::max(), std::numeric_limits<size_t>::max(), encoding, false);
  return {line0, walk.units};
}

std::string ListDocument::TextAsBytes(std::string_view text) const {
  std::string bytes;
  Encode(text, encoding_.cp932, &bytes);
  return bytes;
}

std::string ListDocument::BytesAsText(std::string_view bytes) const {
  return encoding_.cp932 ? Cp932ToUtf8(bytes) : SanitizeUtf8(bytes);
}

}  // namespace quorvel::probe::lsp
