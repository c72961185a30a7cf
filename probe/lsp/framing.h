// framing.h - LSP's base protocol: each message is a header ("Content-Length: N", CR LF
// ends each field, an empty line ends the header) and N bytes of JSON.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lsp {

struct Frame {
  enum class Kind {
    kMessage,    // body holds the content
    kBadHeader,  // a header without a usable Content-Length: dropped up to its end
    kTooLarge,   // a content longer than the server holds: skipped as it arrives
  } kind = Kind::kMessage;
  std::string body;
};

// Cuts the bytes of standard input into frames, however the bytes arrive (a header split
// over two reads, several messages in one). Memory is bounded by the largest content it
// accepts: a longer one is skipped, never held.
class FrameReader {
 public:
  explicit FrameReader(size_t maxContent) : maxContent_(maxContent) {}
  void Feed(std::string_view bytes);
  // The next whole frame among the bytes fed, or nothing until more arrive.
  std::optional<Frame> Next();
  // Bytes fed but not yet handed over as a frame (an unfinished message at the end).
  bool Pending() const { return buffer_.size() > start_ || skipping_ > 0; }

  // A header longer than this without its empty line is no LSP header.
  static constexpr size_t kMaxHeader = 64 * 1024;

 private:
  void Consume(size_t n);
  size_t maxContent_;
  std::string buffer_;
  size_t start_ = 0;
  size_t skipping_ = 0;  // bytes of an oversized content still to drop
};

// The header and the content, ready to write.
std::string FrameMessage(std::string_view content);

}  // namespace quorvel::probe::lsp
