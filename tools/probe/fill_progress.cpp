// fill_progress.cpp - progress and estimate from the entries' key offsets.
#include "fill_progress.h"

#include <chrono>
#include <cstdio>

#include "utf8_output.h"

namespace quorvel::probe {
namespace {

// What a call costs besides reading the list, in bytes read: measured roughly, it only
// matters for short lists.
constexpr double kCallOverheadBytes = 16 * 1024;

// Rounds to the nearest whole second first. For example, 3725.4 s becomes 3725 and shows as
// "1:02:05", and 59.6 s becomes "1:00".
std::string Clock(double seconds) {
  const long total = static_cast<long>(seconds + 0.5);
  char text[32];
  if (total >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  else std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

}  // namespace

// Prefix sums of per-entry cost. For example, offsets {100, 5000} give {0, 16484, 37868}.
FillProgress::FillProgress(const std::vector<size_t> &keyOffsets) {
  costBefore_.reserve(keyOffsets.size() + 1);
  double sum = 0;
  costBefore_.push_back(sum);
  for (size_t offset : keyOffsets) costBefore_.push_back(sum += static_cast<double>(offset) + kCallOverheadBytes);
}

std::string FillProgress::Line(size_t done, double elapsed) const {
  const size_t total = costBefore_.size() - 1;
  // Clamping keeps a count past the end from indexing beyond costBefore_.
  if (done > total) done = total;
  std::string line = std::to_string(done) + " of " + std::to_string(total) + " entries, " +
                     Clock(elapsed) + " so far";
  // With nothing done, or zero cost so far, there is no rate to extrapolate from, so no estimate
  // is shown.
  if (done > 0 && costBefore_[done] > 0) {
    // Time left scales elapsed time by the remaining cost over the cost done so far. With the
    // offsets above, 10 s after one entry gives 10 × 21384 / 16484, about 13 s.
    const double left = elapsed * (costBefore_[total] - costBefore_[done]) / costBefore_[done];
    line += ", about " + Clock(left) + " left";
  }
  return line;
}

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr double kRedrawSeconds = 0.25;

}  // namespace

// Whether to draw is decided once, when the object is built.
ProgressDisplay::ProgressDisplay(const std::vector<size_t> &keyOffsets)
    : progress_(keyOffsets), shown_(IsTerminal(Stream::Err)), start_(Now()) {}

ProgressDisplay::~ProgressDisplay() {
  // Blanks the widest line ever drawn, then returns the cursor to the start of the line.
  if (drawnWidth_ > 0) WriteUtf8(Stream::Err, "\r" + std::string(drawnWidth_, ' ') + "\r");
}

double ProgressDisplay::Elapsed() const { return Now() - start_; }

void ProgressDisplay::Update(size_t done) {
  if (!shown_) return;
  const double now = Now();
  // Short fills finish before the first line would be worth drawing.
  if (now - lastDrawn_ < kRedrawSeconds || now - start_ < kRedrawSeconds) return;
  lastDrawn_ = now;
  std::string line = progress_.Line(done, now - start_);
  const size_t width = line.size();
  // Pads with spaces so a shorter line fully covers the tail of an earlier, longer one.
  if (width < drawnWidth_) line += std::string(drawnWidth_ - width, ' ');
  // Keeps the maximum width, which the destructor relies on.
  drawnWidth_ = width > drawnWidth_ ? width : drawnWidth_;
  WriteUtf8(Stream::Err, "\r" + line);
}

}  // namespace quorvel::probe
