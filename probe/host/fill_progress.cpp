// fill_progress.cpp - progress and estimate from the entries' key offsets.
#include "host/fill_progress.h"

#include <chrono>
#include <cstdio>

#include "host/streaming_table.h"
#include "messages/host_messages.h"
#include "text/utf8_output.h"

namespace quorvel::probe {
namespace {

constexpr double kQuietSeconds = 1.0;

std::string Clock(double seconds) {
  const long total = static_cast<long>(seconds + 0.5);
  // Past a day, minutes and seconds say nothing: a fill that long is a matter of hours.
  if (total >= 86400) {
    return Say(msg::kDaysHours, {std::to_string(total / 86400), std::to_string(total / 3600 % 24)});
  }
  char text[32];
  if (total >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  else std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

}  // namespace

FillProgress::FillProgress(const std::vector<size_t> &keyOffsets)
    : elapsedAt_(keyOffsets.size() + 1, -1.0) {
  offsetsBefore_.reserve(keyOffsets.size() + 1);
  double sum = 0;
  offsetsBefore_.push_back(sum);
  for (size_t offset : keyOffsets) offsetsBefore_.push_back(sum += static_cast<double>(offset));
  elapsedAt_[0] = 0;
}

void FillProgress::Record(size_t done, double elapsed) {
  if (done < elapsedAt_.size()) elapsedAt_[done] = elapsed;
}

double FillProgress::SecondsLeft(size_t done) const {
  const size_t total = offsetsBefore_.size() - 1;
  if (done == 0 || done > total || elapsedAt_[done] < 0) return -1;
  const double n1 = static_cast<double>(done), t1 = elapsedAt_[done], s1 = offsetsBefore_[done];
  // Time = a * entries + b * offsets, from two points: half way and now.
  size_t half = done / 2;
  while (half > 0 && elapsedAt_[half] < 0) --half;
  const double n0 = static_cast<double>(half), t0 = elapsedAt_[half], s0 = offsetsBefore_[half];
  const double det = n0 * s1 - n1 * s0;
  double a = t1 / n1, b = 0;  // with one point only: by the count of entries
  if (half > 0 && det != 0) {
    a = (t0 * s1 - t1 * s0) / det;
    b = (n0 * t1 - n1 * t0) / det;
    if (a < 0) a = 0, b = s1 > 0 ? t1 / s1 : 0;
    if (b < 0) b = 0, a = t1 / n1;
  }
  return a * static_cast<double>(total - done) + b * (offsetsBefore_[total] - s1);
}

std::string FillProgress::Line(size_t done) const {
  const size_t total = offsetsBefore_.size() - 1;
  std::string line =
      Say(msg::kProgress,
          {std::to_string(done), std::to_string(total),
           Clock(done < elapsedAt_.size() && elapsedAt_[done] > 0 ? elapsedAt_[done] : 0)});
  // The first moments of a fill are too noisy to say anything from.
  const double left = done < elapsedAt_.size() && elapsedAt_[done] >= kQuietSeconds ? SecondsLeft(done) : -1;
  if (left >= 0) line += Say(msg::kProgressLeft, {Clock(left)});
  return line;
}

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr double kRedrawSeconds = 0.25;

}  // namespace

ProgressDisplay::ProgressDisplay(const std::vector<size_t> &keyOffsets)
    : progress_(keyOffsets), shown_(IsTerminal(Stream::Err)), start_(Now()) {}

ProgressDisplay::~ProgressDisplay() {
  if (drawnWidth_ > 0 && !finished_) {
    WriteUtf8(Stream::Err, "\r" + std::string(drawnWidth_, ' ') + "\r");
  }
}

void ProgressDisplay::Stop(size_t done) {
  if (!shown_ || finished_) return;
  finished_ = true;
  if (drawnWidth_ == 0) return;  // nothing drawn yet: nothing to leave standing
  progress_.Record(done, Now() - start_);
  Draw(progress_.Line(done));
  WriteUtf8(Stream::Err, "\n");
}

double ProgressDisplay::Elapsed() const { return Now() - start_; }

void ProgressDisplay::Update(size_t done) {
  if (!shown_) return;
  const double now = Now();
  progress_.Record(done, now - start_);
  // Short fills finish before the first line would be worth drawing.
  if (now - lastDrawn_ < kRedrawSeconds || now - start_ < kRedrawSeconds) return;
  lastDrawn_ = now;
  Draw(progress_.Line(done));
}

void ProgressDisplay::Draw(std::string line) {
  // Padded over what the last line took on the terminal (Japanese takes two columns a
  // character), so that no tail of a longer line stays behind.
  const size_t width = DisplayWidth(line);
  if (width < drawnWidth_) line += std::string(drawnWidth_ - width, ' ');
  drawnWidth_ = width > drawnWidth_ ? width : drawnWidth_;
  WriteUtf8(Stream::Err, "\r" + line);
}

}  // namespace quorvel::probe
