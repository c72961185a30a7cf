// unified_diff.h - the change --fix makes, shown as a unified diff while it is written.
//
// The fixer knows exactly which bytes it changed, so no comparison of two files is
// needed: it hands over the text in order, as runs that stay and runs it replaced, and
// this writer makes the lines and hunks of them (three lines of context, hunks closer
// than that merged). Every byte is handled a bounded number of times and a hunk waits in
// a ByteSpill until its line counts are known, so the cost is linear and memory bounded
// whatever the shape of the list (one line of 9 MB, every line changed).
//
// Two forms:
// - kBytes, for a file or a pipe: the list's own bytes and line ends, lines ended by LF
//   as patch(1) reads them, so that `patch LIST < DIFF` gives FIXED byte for byte. A
//   CR LF list's lines keep their CR; a list whose lines end with CR alone is one line to
//   patch, and its hunk holds it whole.
// - kShown, for a terminal: lines as an editor counts them (LF, CR LF and a CR alone each
//   end one), each shown through `show` (readable UTF-8, controls escaped), kept up to a
//   bounded length; a change that shows no difference there is followed by a note that
//   says which bytes changed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fix/byte_spill.h"

namespace quorvel::probe::fix {

class UnifiedDiff {
 public:
  enum class Form { kShown, kBytes };
  // The note after a change invisible on a terminal: given the bytes that differ (in the
  // list's encoding), the whole line to write, "\n" included.
  using Note = std::function<std::string(std::string_view before, std::string_view after)>;

  // `write` receives the diff a piece at a time; `show` turns a line of the list (its line
  // end removed) into the text shown.
  UnifiedDiff(std::string oldName, std::string newName, std::function<void(const std::string &)> write,
              std::function<std::string(std::string_view)> show, Form form = Form::kShown, Note note = nullptr);

  void Same(std::string_view bytes);
  void Changed(std::string_view before, std::string_view after);
  // After the last bytes. Whether any line differed.
  bool Finish();
  // Whether a hunk could not be kept (no scratch file could be made or written).
  bool Failed() const { return failed_; }

  static constexpr size_t kContext = 3;
  // A line is kept for showing up to this many bytes: the rest is left out, marked.
  static constexpr size_t kLongestShown = size_t{1} << 16;

 private:
  // A complete line that stays: in kBytes its bytes with the line end; in kShown its
  // bytes up to kLongestShown, without the line end.
  struct Kept {
    ByteSpill text;
    bool cut = false, ended = true;
  };
  // One side of the changed line(s): the removed or the added lines being written.
  struct Side {
    char sign = ' ';
    ByteSpill *out = nullptr;  // the emitted lines of this side
    std::string shown;  // kShown: the line in progress, bounded (AddShown)
    bool skipped = false, atStart = true, crPending = false;
    size_t lines = 0;   // lines begun
    std::string raw;      // the change's bytes, kept for the note up to a bound
    std::string visible;  // kShown: its lines as they look (LooksLike), likewise
  };

  // Splits bytes into line pieces as the form ends lines; `take(piece, ended)`.
  void Lines(std::string_view bytes, bool *crPending, const std::function<void(std::string_view, bool)> &take) const;
  void KeepPiece(Kept *line, std::string_view piece) const;
  // `changed`: the bytes of a change, shown past the bound of a long line's other bytes.
  void SideAppend(Side *side, std::string_view bytes, bool changed);
  static void AddShown(Side *side, std::string_view content, bool changed);
  void SideEndLine(Side *side, bool ended);
  void SideFinish(Side *side);
  void EndKept(bool ended);   // the clean line in progress is complete
  void StartChange();         // the line in progress has a change
  void EndChange();           // both sides are at the start of a line
  void FlushChanges();        // the changed lines waiting, into the hunk
  void CloseHunk();
  void EmitKept(Kept &line);
  std::string ShownLine(std::string_view bytes, bool cut) const;

  std::string oldName_, newName_;
  std::function<void(const std::string &)> write_;
  std::function<std::string(std::string_view)> show_;
  Form form_;
  Note note_;
  bool headerWritten_ = false, anyChange_ = false, failed_ = false;

  Kept line_;                  // the clean line in progress
  bool crPending_ = false;     // kShown: it ended with a CR that may be half of CR LF
  bool dirty_ = false;         // the line(s) in progress have a change: the sides take them
  Side removed_, added_;
  ByteSpill removedLines_, addedLines_;  // the run of changed lines being built

  size_t oldLine_ = 1, newLine_ = 1;  // the number of the next line on each side
  std::deque<Kept> context_;          // clean lines before the next change
  bool inHunk_ = false;
  size_t hunkOld_ = 0, hunkNew_ = 0, hunkOldCount_ = 0, hunkNewCount_ = 0;
  ByteSpill body_;
  std::vector<Kept> tail_;  // clean lines after the hunk's last change
};

// Splits text into lines, each with its line end (LF, CR LF or CR); the last may have none.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace quorvel::probe::fix
