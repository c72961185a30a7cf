// pasted_list.h - a second XML declaration in the middle of a list.
//
// Half a list pasted from another file brings its "<?xml ...?>" along, and often another
// encoding: then every entry after it holds values unlike the rest of the list. That is
// one mistake, named once at the declaration, not once per entry it brought.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lint/list_stream.h"

namespace quorvel::probe::lint {

class PastedList {
 public:
  // Called for each piece in order (the first pass).
  void Find(const Piece &piece) {
    for (size_t at = piece.text.find("<?xml"); at != std::string_view::npos && offset_ == kNone;
         at = piece.text.find("<?xml", at + 1)) {
      if (!seenFirst_) {
        seenFirst_ = true;  // the list's own declaration
        continue;
      }
      offset_ = piece.offset + at;
      line_ = LineAt(piece.text, piece.line, at);
      const size_t end = piece.text.find("?>", at);
      text_ = std::string(piece.text.substr(at, end == std::string_view::npos || end - at > 80 ? 80 : end + 2 - at));
    }
  }
  // Whether a piece at `offset` comes after the second declaration.
  bool After(uint64_t offset) const { return offset_ != kNone && offset > offset_; }
  // Its line (0: none) and its text as written (cut).
  size_t Line() const { return offset_ == kNone ? 0 : line_; }
  const std::string &Text() const { return text_; }
  // The entries after it with values that read only as UTF-8, or only as code page 932.
  uint64_t utf8Entries = 0, cp932Entries = 0;

 private:
  static constexpr uint64_t kNone = ~uint64_t{0};
  bool seenFirst_ = false;
  uint64_t offset_ = kNone;
  size_t line_ = 0;
  std::string text_;
};

}  // namespace quorvel::probe::lint
