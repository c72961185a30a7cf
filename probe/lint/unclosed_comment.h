// unclosed_comment.h - a "<!--" that no "-->" closes before the list ends.
//
// A maintainer who opens a comment to hide old entries and never closes it hides nothing
// from the plug-in, which does not skip comments; every entry after it is still found.
// That is one mistake, at the line that opens the comment: the entries it swallows are
// its consequence, not one "entry in a comment" each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lint/entry_reader.h"
#include "lint/list_stream.h"

namespace quorvel::probe::lint {

class UnclosedComment {
 public:
  // Called for each piece in order, with whether a comment was open before and after it.
  void Follow(const Entry &entry, const Piece &piece, bool openBefore, bool openAfter) {
    if (!openAfter) {
      line_ = 0;
      entries_ = 0;
      return;
    }
    // A comment continued from the piece before begins at 0; one opened here after its "<!--".
    if (!entry.comments.empty() && entry.comments.back().begin > 0) {
      line_ = LineAt(piece.text, piece.line, entry.comments.back().begin - 4);
      entries_ = 0;
    } else if (openBefore && entry.marked) {
      ++entries_;
    }
  }
  // After the last piece: the line of the "<!--" still open (0: none), and the entry
  // markers inside it.
  size_t Line() const { return line_; }
  uint64_t Entries() const { return entries_; }

 private:
  size_t line_ = 0;
  uint64_t entries_ = 0;
};

}  // namespace quorvel::probe::lint
