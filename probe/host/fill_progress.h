// fill_progress.h - how far a long fill has come and about how long it still takes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel::probe {

// A host's lookup reads the list from its start up to the key on every call, so an entry
// costs a fixed part plus a part that grows with its key's offset: late entries cost
// more. The two parts are measured as the fill goes (from the time the first half of the
// entries done so far took, and the time all of them took), and the time left is what
// the entries still to come cost by them.
class FillProgress {
 public:
  explicit FillProgress(const std::vector<size_t> &keyOffsets);

  // Notes that `done` entries took `elapsedSeconds` in all.
  void Record(size_t done, double elapsedSeconds);

  // The estimate after `done` entries (recorded before); negative while there is none.
  double SecondsLeft(size_t done) const;

  // "1234 of 300000 entries, 0:12 so far, about 3:05 left" in the language of this run;
  // a time of a day or more in days and hours ("1 d 3 h").
  std::string Line(size_t done) const;

 private:
  std::vector<double> offsetsBefore_;  // [i]: the key offsets of the first i entries, summed
  std::vector<double> elapsedAt_;      // [i]: the time the first i entries took; < 0 unknown
};

// The progress line on standard error, redrawn in place a few times a second, only when
// standard error is a terminal (never in a pipe or a file).
class ProgressDisplay {
 public:
  explicit ProgressDisplay(const std::vector<size_t> &keyOffsets);
  ~ProgressDisplay();  // clears the line, unless Stop left it standing
  void Update(size_t done);
  // For a fill that stops early (Ctrl-C): the line, drawn for `done` entries, stays on
  // the terminal and ends, so that what follows starts on a line of its own.
  void Stop(size_t done);
  double Elapsed() const;

 private:
  void Draw(std::string line);

  FillProgress progress_;
  bool shown_;
  bool finished_ = false;
  double start_, lastDrawn_ = 0;
  size_t drawnWidth_ = 0;  // terminal columns the last line took
};

}  // namespace quorvel::probe
