// pasted_list.h - a second XML declaration or root element in the middle of a list.
//
// Half a list pasted from another file brings its "<?xml ...?>" or its root element along, and often another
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
  // Called for each piece in order (the first pass): the first "<?xml" after the list's own
  // declaration, or the first "<ROOT>" after the list's own root element, whichever comes first.
  void Find(const Piece &piece) {
    if (offset_ != kNone) return;
    // The list's root element: the first tag of the text before the first entry.
    if (!piece.marked && root_.empty()) {
      for (size_t lt = piece.text.find('<'); lt != std::string_view::npos; lt = piece.text.find('<', lt + 1)) {
        if (lt + 1 >= piece.text.size() || piece.text[lt + 1] == '?' || piece.text[lt + 1] == '!') continue;
        const size_t gt = piece.text.find_first_of("> \t\r\n/", lt + 1);
        if (gt == std::string_view::npos || gt - lt > 64) break;
        root_ = "<" + std::string(piece.text.substr(lt + 1, gt - lt - 1)) + ">";
        rootAt_ = piece.offset + lt;
        break;
      }
    }
    size_t at = std::string_view::npos;
    for (size_t d = piece.text.find("<?xml"); d != std::string_view::npos; d = piece.text.find("<?xml", d + 1)) {
      if (!seenFirst_) {
        seenFirst_ = true;  // the list's own declaration
        continue;
      }
      at = d;
      break;
    }
    // The root opened again (a pasted half list without its declaration).
    if (root_.size() > 2) {
      for (size_t r = piece.text.find(root_); r != std::string_view::npos && r < at; r = piece.text.find(root_, r + 1)) {
        if (piece.offset + r == rootAt_) continue;
        at = r;
        break;
      }
    }
    if (at == std::string_view::npos) return;
    offset_ = piece.offset + at;
    line_ = LineAt(piece.text, piece.line, at);
    const size_t end = piece.text.find('>', at);
    text_ = std::string(piece.text.substr(at, end == std::string_view::npos || end - at > 80 ? 80 : end + 1 - at));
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
  std::string root_;  // "<GAMELIST>", as written
  uint64_t rootAt_ = kNone;
};

}  // namespace quorvel::probe::lint
