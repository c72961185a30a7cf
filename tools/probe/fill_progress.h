// fill_progress.h - how far a long fill has come and about how long it still takes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel::probe {

// A host's lookup reads the list from its start up to the key, for every call, so an
// entry costs about its key's offset (plus a fixed part per call): late entries cost
// more, and the time left is estimated from the offsets still to come, not by counting
// entries.
class FillProgress {
 public:
  explicit FillProgress(const std::vector<size_t> &keyOffsets);

  // "1,234 of 300,000 entries, 0:12 so far, about 3:05 left"
  std::string Line(size_t done, double elapsedSeconds) const;

 private:
  std::vector<double> costBefore_;  // costBefore_[i]: the cost of the first i entries
};

// The progress line on standard error, redrawn in place a few times a second, only when
// standard error is a terminal (never in a pipe or a file).
class ProgressDisplay {
 public:
  explicit ProgressDisplay(const std::vector<size_t> &keyOffsets);
  ~ProgressDisplay();  // clears the line
  void Update(size_t done);
  double Elapsed() const;

 private:
  FillProgress progress_;
  bool shown_;
  double start_, lastDrawn_ = 0;
  size_t drawnWidth_ = 0;
};

}  // namespace quorvel::probe
