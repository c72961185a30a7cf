// unified_diff.h - the change --fix makes, shown as a unified diff while it is written.
//
// The fixer knows exactly which bytes it changed, so no comparison of two files is
// needed: it hands over the text in order, as runs that stay and runs it replaced, and
// this writer makes the lines and hunks of them (three lines of context, hunks closer
// than that merged, line numbers as an editor counts lines: LF, CR LF and a CR alone each
// end one). Only the hunk being built is held, never the whole list or the whole diff.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::probe::fix {

class UnifiedDiff {
 public:
  // `write` receives the diff a hunk at a time; `show` turns a line of the list into the
  // text shown (the list's bytes as UTF-8).
  UnifiedDiff(std::string oldName, std::string newName, std::function<void(const std::string &)> write,
              std::function<std::string(std::string_view)> show);

  void Same(std::string_view bytes);
  void Changed(std::string_view before, std::string_view after);
  // After the last bytes. Whether any line differed.
  bool Finish();

  static constexpr size_t kContext = 3;

 private:
  struct Line {
    char sign;
    std::string text;  // with its line end, if it has one
  };
  void EndLine();                 // the line(s) in progress are complete on both sides
  void Equal(std::string line);
  void Block(std::string_view before, std::string_view after);
  void FlushChanges();  // the changed lines waiting, into the hunk
  void CloseHunk();
  void Emit(const Line &line);

  std::string oldName_, newName_;
  std::function<void(const std::string &)> write_;
  std::function<std::string(std::string_view)> show_;
  bool headerWritten_ = false, anyChange_ = false;

  // The line(s) being read: equal so far unless dirty_.
  std::string before_, after_;
  bool dirty_ = false;
  bool crPending_ = false;  // the last byte taken was a CR in a run that stays

  size_t oldLine_ = 1, newLine_ = 1;  // the number of the next complete line on each side
  std::deque<std::string> context_;   // equal lines before the next change
  bool inHunk_ = false;
  size_t hunkOld_ = 0, hunkNew_ = 0, hunkOldCount_ = 0, hunkNewCount_ = 0;
  std::vector<Line> body_;
  std::vector<Line> removed_, added_;  // the change being built
  std::vector<std::string> tail_;  // equal lines after the hunk's last change
};

// Splits text into lines, each with its line end (LF, CR LF or CR); the last may have none.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace quorvel::probe::fix
