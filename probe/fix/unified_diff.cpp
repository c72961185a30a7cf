// unified_diff.cpp - lines and hunks from the runs the fixer hands over.
#include "fix/unified_diff.h"

namespace quorvel::probe::fix {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) {
      end = text.size();
    } else {
      end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return lines;
}

UnifiedDiff::UnifiedDiff(std::string oldName, std::string newName,
                         std::function<void(const std::string &)> write,
                         std::function<std::string(std::string_view)> show)
    : oldName_(std::move(oldName)), newName_(std::move(newName)), write_(std::move(write)), show_(std::move(show)) {}

namespace {

// A line is kept, for showing, up to this many bytes: a list written on one line must not
// be held twice over by its diff.
constexpr size_t kLongestShown = size_t{1} << 16;
constexpr std::string_view kCut = " [...]";

// Appends bytes that hold no line end to the line at the end of `side`, up to the limit.
void AppendToLine(std::string &side, std::string_view bytes) {
  const size_t lineEnd = side.find_last_of("\r\n");
  const size_t lineStart = lineEnd == std::string::npos ? 0 : lineEnd + 1;
  const size_t length = side.size() - lineStart;
  if (length >= kLongestShown) return;  // cut already
  const size_t room = kLongestShown - length;
  if (bytes.size() <= room) {
    side.append(bytes);
    return;
  }
  side.append(bytes.substr(0, room > kCut.size() ? room - kCut.size() : 0));
  side.append(kCut);
}

}  // namespace

void UnifiedDiff::Same(std::string_view bytes) {
  size_t pos = 0;
  if (crPending_ && !bytes.empty()) {
    crPending_ = false;
    if (bytes[0] == '\n') {
      before_ += '\n';
      after_ += '\n';
      pos = 1;
    }
    EndLine();
  }
  while (pos < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      AppendToLine(before_, bytes.substr(pos));
      AppendToLine(after_, bytes.substr(pos));
      return;
    }
    size_t next = end + 1;
    if (bytes[end] == '\r') {
      if (next == bytes.size()) {  // a CR LF may be split between two runs
        AppendToLine(before_, bytes.substr(pos, end - pos));
        AppendToLine(after_, bytes.substr(pos, end - pos));
        before_ += '\r';
        after_ += '\r';
        crPending_ = true;
        return;
      }
      if (bytes[next] == '\n') ++next;
    }
    AppendToLine(before_, bytes.substr(pos, end - pos));
    AppendToLine(after_, bytes.substr(pos, end - pos));
    before_.append(bytes.substr(end, next - end));
    after_.append(bytes.substr(end, next - end));
    EndLine();
    pos = next;
  }
}

void UnifiedDiff::Changed(std::string_view before, std::string_view after) {
  if (crPending_) {
    crPending_ = false;
    EndLine();
  }
  before_.append(before);
  after_.append(after);
  if (before != after) dirty_ = true;
  // A replacement of whole lines ends its block at once.
  auto atLineStart = [](const std::string &side) { return side.empty() || side.back() == '\n'; };
  if (dirty_ && atLineStart(before_) && atLineStart(after_)) EndLine();
}

bool UnifiedDiff::Finish() {
  crPending_ = false;
  if (!before_.empty() || !after_.empty()) EndLine();
  if (inHunk_) CloseHunk();
  return anyChange_;
}

void UnifiedDiff::EndLine() {
  if (dirty_) Block(before_, after_);
  else Equal(before_);
  before_.clear();
  after_.clear();
  dirty_ = false;
}

void UnifiedDiff::Equal(std::string line) {
  ++oldLine_;
  ++newLine_;
  if (!inHunk_) {
    context_.push_back(std::move(line));
    if (context_.size() > kContext) context_.pop_front();
    return;
  }
  tail_.push_back(std::move(line));
  if (tail_.size() <= 2 * kContext) return;
  // Too far from the next change to share a hunk with it: this one ends, and the last
  // lines seen lead into the next.
  std::vector<std::string> tail = std::move(tail_);
  tail_.assign(tail.begin(), tail.begin() + kContext);
  CloseHunk();
  context_.assign(tail.end() - kContext, tail.end());
}

void UnifiedDiff::Block(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> removed = SplitLines(before), added = SplitLines(after);
  if (!inHunk_) {
    inHunk_ = true;
    hunkOld_ = oldLine_ - context_.size();
    hunkNew_ = newLine_ - context_.size();
    hunkOldCount_ = hunkNewCount_ = context_.size();
    for (std::string &line : context_) body_.push_back({' ', std::move(line)});
    context_.clear();
  } else if (!tail_.empty()) {
    FlushChanges();
    hunkOldCount_ += tail_.size();
    hunkNewCount_ += tail_.size();
    for (std::string &line : tail_) body_.push_back({' ', std::move(line)});
    tail_.clear();
  }
  // Changed lines that follow each other show as one change: all removed, then all added.
  for (std::string_view line : removed) removed_.push_back({'-', std::string(line)});
  for (std::string_view line : added) added_.push_back({'+', std::string(line)});
  hunkOldCount_ += removed.size();
  hunkNewCount_ += added.size();
  oldLine_ += removed.size();
  newLine_ += added.size();
  anyChange_ = true;
}

namespace {

// "5,3"; "5" for one line; the line before and 0 for none, as diff writes them.
std::string Range(size_t start, size_t count) {
  if (count == 1) return std::to_string(start);
  return std::to_string(count == 0 ? start - 1 : start) + "," + std::to_string(count);
}

}  // namespace

void UnifiedDiff::FlushChanges() {
  for (Line &line : removed_) body_.push_back(std::move(line));
  for (Line &line : added_) body_.push_back(std::move(line));
  removed_.clear();
  added_.clear();
}

void UnifiedDiff::CloseHunk() {
  FlushChanges();
  if (tail_.size() > kContext) tail_.resize(kContext);
  for (std::string &line : tail_) body_.push_back({' ', std::move(line)});
  hunkOldCount_ += tail_.size();
  hunkNewCount_ += tail_.size();
  tail_.clear();
  std::string text;
  if (!headerWritten_) {
    text = "--- " + oldName_ + "\n+++ " + newName_ + "\n";
    headerWritten_ = true;
  }
  text += "@@ -" + Range(hunkOld_, hunkOldCount_) + " +" + Range(hunkNew_, hunkNewCount_) + " @@\n";
  write_(text);
  for (const Line &line : body_) Emit(line);
  body_.clear();
  inHunk_ = false;
}

void UnifiedDiff::Emit(const Line &line) {
  std::string_view content = line.text;
  bool ended = false;
  while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
    content.remove_suffix(1);
    ended = true;
  }
  std::string text(1, line.sign);
  text += show_(content);
  text += '\n';
  if (!ended) text += "\\ No newline at end of file\n";
  write_(text);
}

}  // namespace quorvel::probe::fix
