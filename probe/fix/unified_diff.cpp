// unified_diff.cpp - lines and hunks from the runs the fixer hands over.
#include "fix/unified_diff.h"

#include <algorithm>
#include <utility>

#include "text/cp932_to_utf8.h"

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

namespace {

constexpr std::string_view kCut = " [...]";
constexpr std::string_view kNoNewline = "\\ No newline at end of file\n";
// The text of a change compared for the note, and its bytes: enough for any value.
constexpr size_t kComparedAtMost = size_t{1} << 16;

// The text as a terminal shows it, for telling whether a change shows at all: the
// characters of no width left out, the spaces of another width or kind as a space.
std::string LooksLike(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    size_t length = 1;
    const char32_t c = CodePointAt(utf8, i, &length);
    const bool noWidth = c == 0x00AD || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF;
    const bool space = c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
    if (space) {
      out += ' ';
    } else if (!noWidth) {
      out.append(utf8.substr(i, length));
    }
    i += length;
  }
  return out;
}

}  // namespace

UnifiedDiff::UnifiedDiff(std::string oldName, std::string newName, std::function<void(const std::string &)> write,
                         std::function<std::string(std::string_view)> show, Form form, Note note)
    : oldName_(std::move(oldName)),
      newName_(std::move(newName)),
      write_(std::move(write)),
      show_(std::move(show)),
      form_(form),
      note_(std::move(note)) {
  removed_.sign = '-';
  removed_.out = &removedLines_;
  added_.sign = '+';
  added_.out = &addedLines_;
}

void UnifiedDiff::Lines(std::string_view bytes, bool *crPending,
                        const std::function<void(std::string_view, bool)> &take) const {
  size_t pos = 0;
  if (form_ == Form::kBytes) {
    while (pos < bytes.size()) {
      const size_t lf = bytes.find('\n', pos);
      if (lf == std::string_view::npos) {
        take(bytes.substr(pos), false);
        return;
      }
      take(bytes.substr(pos, lf + 1 - pos), true);
      pos = lf + 1;
    }
    return;
  }
  if (*crPending && !bytes.empty()) {
    *crPending = false;
    pos = bytes[0] == '\n' ? 1 : 0;
    take(bytes.substr(0, pos), true);
  }
  while (pos < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      take(bytes.substr(pos), false);
      return;
    }
    if (bytes[end] == '\r' && end + 1 == bytes.size()) {  // a CR LF may be split between two runs
      take(bytes.substr(pos), false);
      *crPending = true;
      return;
    }
    const size_t next = end + ((bytes[end] == '\r' && bytes[end + 1] == '\n') ? 2 : 1);
    take(bytes.substr(pos, next - pos), true);
    pos = next;
  }
}

void UnifiedDiff::KeepPiece(Kept *line, std::string_view piece) const {
  if (form_ == Form::kBytes) {
    line->text.Append(piece);
    return;
  }
  while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.remove_suffix(1);
  const uint64_t room = kLongestShown > line->text.size() ? kLongestShown - line->text.size() : 0;
  if (piece.size() > room) line->cut = true;
  line->text.Append(piece.substr(0, static_cast<size_t>(std::min<uint64_t>(room, piece.size()))));
}

std::string UnifiedDiff::ShownLine(std::string_view bytes, bool cut) const {
  std::string text = show_ ? show_(bytes) : std::string(bytes);
  if (cut) text += kCut;
  return text;
}

void UnifiedDiff::Same(std::string_view bytes) {
  while (!bytes.empty() && dirty_) {
    // Both sides take the same bytes, a line at a time: the change ends where both are
    // at the start of a line.
    const size_t end = bytes.find_first_of(form_ == Form::kBytes ? "\n" : "\r\n");
    const size_t n = end == std::string_view::npos ? bytes.size() : end + 1;
    SideAppend(&removed_, bytes.substr(0, n), false);
    SideAppend(&added_, bytes.substr(0, n), false);
    bytes.remove_prefix(n);
    // A CR followed by anything but LF ended its line.
    for (Side *side : {&removed_, &added_}) {
      if (side->crPending && !bytes.empty() && bytes[0] != '\n') {
        side->crPending = false;
        SideEndLine(side, true);
      }
    }
    if (removed_.atStart && !removed_.crPending && added_.atStart && !added_.crPending) EndChange();
  }
  Lines(bytes, &crPending_, [this](std::string_view piece, bool ended) {
    KeepPiece(&line_, piece);
    if (ended) EndKept(true);
  });
}

void UnifiedDiff::Changed(std::string_view before, std::string_view after) {
  if (!dirty_ && before == after) {
    Same(before);
    return;
  }
  if (!dirty_) StartChange();
  SideAppend(&removed_, before, true);
  SideAppend(&added_, after, true);
  // A replacement of whole lines ends its change at once.
  if (removed_.atStart && !removed_.crPending && added_.atStart && !added_.crPending) EndChange();
}

bool UnifiedDiff::Finish() {
  if (dirty_) {
    SideFinish(&removed_);
    SideFinish(&added_);
    EndChange();
  } else if (crPending_) {
    crPending_ = false;
    EndKept(true);
  } else if (!line_.text.empty() || line_.cut) {
    EndKept(false);
  }
  if (inHunk_) CloseHunk();
  return anyChange_;
}

// A long line is shown up to kLongestShown of its bytes, and its changes past that up to
// as many again, each gap marked, so that a change far along a line of megabytes shows.
void UnifiedDiff::AddShown(Side *side, std::string_view content, bool changed) {
  if (content.empty()) return;
  const size_t limit = changed ? 2 * kLongestShown : kLongestShown;
  if (side->shown.size() >= limit) {
    side->skipped = true;
    return;
  }
  if (side->skipped) {
    side->shown += kCut;
    side->skipped = false;
  }
  const size_t room = limit - side->shown.size();
  side->shown.append(content.substr(0, room));
  if (content.size() > room) side->skipped = true;
}

void UnifiedDiff::SideAppend(Side *side, std::string_view bytes, bool changed) {
  if (side->raw.size() < kComparedAtMost) side->raw.append(bytes.substr(0, kComparedAtMost - side->raw.size()));
  size_t pos = 0;
  if (form_ == Form::kBytes) {
    while (pos < bytes.size()) {
      if (side->atStart) {
        side->out->Append(side->sign);
        ++side->lines;
        side->atStart = false;
      }
      const size_t lf = bytes.find('\n', pos);
      const size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
      side->out->Append(bytes.substr(pos, next - pos));
      if (lf != std::string_view::npos) side->atStart = true;
      pos = next;
    }
    return;
  }
  if (side->crPending && !bytes.empty()) {
    side->crPending = false;
    if (bytes[0] == '\n') pos = 1;
    SideEndLine(side, true);
  }
  while (pos < bytes.size()) {
    if (side->atStart) {
      ++side->lines;
      side->atStart = false;
    }
    const size_t end = bytes.find_first_of("\r\n", pos);
    const std::string_view content = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    AddShown(side, content, changed);
    if (end == std::string_view::npos) return;
    if (bytes[end] == '\r' && end + 1 == bytes.size()) {
      side->crPending = true;
      return;
    }
    pos = end + ((bytes[end] == '\r' && bytes[end + 1] == '\n') ? 2 : 1);
    SideEndLine(side, true);
  }
}

void UnifiedDiff::SideEndLine(Side *side, bool ended) {
  if (form_ == Form::kBytes) {
    side->out->Append("\n");
    side->out->Append(kNoNewline);
    side->atStart = true;
    return;
  }
  const std::string shown = ShownLine(side->shown, side->skipped);
  side->out->Append(std::string(1, side->sign) + shown + "\n");
  if (side->visible.size() < kComparedAtMost) side->visible += LooksLike(shown) + "\n";
  if (!ended) side->out->Append(kNoNewline);
  side->shown.clear();
  side->skipped = false;
  side->atStart = true;
}

void UnifiedDiff::SideFinish(Side *side) {
  if (side->crPending) {
    side->crPending = false;
    SideEndLine(side, true);
  } else if (!side->atStart) {
    SideEndLine(side, false);  // the last line of the file, without a line end
  }
}

void UnifiedDiff::StartChange() {
  if (crPending_) {  // the CR ended the clean line before the change
    crPending_ = false;
    EndKept(true);
  }
  if (!inHunk_) {
    inHunk_ = true;
    hunkOld_ = oldLine_ - context_.size();
    hunkNew_ = newLine_ - context_.size();
    hunkOldCount_ = hunkNewCount_ = context_.size();
    for (Kept &line : context_) EmitKept(line);
    context_.clear();
  } else if (!tail_.empty()) {
    hunkOldCount_ += tail_.size();
    hunkNewCount_ += tail_.size();
    for (Kept &line : tail_) EmitKept(line);
    tail_.clear();
  }
  dirty_ = true;
  // What the line held before the change is on both sides of it.
  const bool cut = line_.cut;
  line_.text.ForEachBlock([this](std::string_view block) {
    SideAppend(&removed_, block, false);
    SideAppend(&added_, block, false);
  });
  if (form_ == Form::kShown && cut) removed_.skipped = added_.skipped = true;
  failed_ = failed_ || line_.text.failed();
  line_ = Kept{};
}

void UnifiedDiff::EndChange() {
  dirty_ = false;
  hunkOldCount_ += removed_.lines;
  hunkNewCount_ += added_.lines;
  oldLine_ += removed_.lines;
  newLine_ += added_.lines;
  removed_.lines = added_.lines = 0;
  anyChange_ = true;
}

void UnifiedDiff::EndKept(bool ended) {
  line_.ended = ended;
  ++oldLine_;
  ++newLine_;
  if (!inHunk_) {
    context_.push_back(std::move(line_));
    if (context_.size() > kContext) context_.pop_front();
  } else {
    FlushChanges();
    tail_.push_back(std::move(line_));
    if (tail_.size() > 2 * kContext) {
      // Too far from the next change to share a hunk with it: this one ends, and the
      // last lines seen lead into the next.
      std::vector<Kept> tail = std::move(tail_);
      tail_.clear();
      for (size_t i = 0; i < kContext; ++i) tail_.push_back(std::move(tail[i]));
      CloseHunk();
      for (size_t i = tail.size() - kContext; i < tail.size(); ++i) context_.push_back(std::move(tail[i]));
    }
  }
  line_ = Kept{};
}

namespace {

// "5,3"; "5" for one line; the line before and 0 for none, as diff writes them.
std::string Range(size_t start, size_t count) {
  if (count == 1) return std::to_string(start);
  return std::to_string(count == 0 ? start - 1 : start) + "," + std::to_string(count);
}

}  // namespace

void UnifiedDiff::FlushChanges() {
  if (removedLines_.empty() && addedLines_.empty()) return;
  removedLines_.AppendTo(body_);
  addedLines_.AppendTo(body_);
  failed_ = failed_ || removedLines_.failed() || addedLines_.failed();
  // A change that a terminal shows as no change (a value converted between encodings, a
  // no-break space for a space) says which bytes changed.
  if (form_ == Form::kShown && note_ && removed_.raw.size() < kComparedAtMost && added_.raw.size() < kComparedAtMost &&
      removed_.visible == added_.visible) {
    std::string_view before = removed_.raw, after = added_.raw;
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    before.remove_prefix(prefix);
    after.remove_prefix(prefix);
    while (!before.empty() && !after.empty() && before.back() == after.back()) {
      before.remove_suffix(1);
      after.remove_suffix(1);
    }
    body_.Append(note_(before, after));
  }
  removedLines_.Clear();
  addedLines_.Clear();
  for (Side *side : {&removed_, &added_}) {
    side->raw.clear();
    side->visible.clear();
  }
}

void UnifiedDiff::CloseHunk() {
  FlushChanges();
  const size_t shown = std::min(tail_.size(), kContext);
  for (size_t i = 0; i < shown; ++i) EmitKept(tail_[i]);
  hunkOldCount_ += shown;
  hunkNewCount_ += shown;
  tail_.clear();
  std::string text;
  if (!headerWritten_) {
    text = "--- " + oldName_ + "\n+++ " + newName_ + "\n";
    headerWritten_ = true;
  }
  text += "@@ -" + Range(hunkOld_, hunkOldCount_) + " +" + Range(hunkNew_, hunkNewCount_) + " @@\n";
  write_(text);
  body_.ForEachBlock([this](std::string_view block) { write_(std::string(block)); });
  failed_ = failed_ || body_.failed();
  body_.Clear();
  inHunk_ = false;
}

void UnifiedDiff::EmitKept(Kept &line) {
  failed_ = failed_ || line.text.failed();
  if (form_ == Form::kBytes) {
    body_.Append(' ');
    line.text.AppendTo(body_);
    if (!line.ended) {
      body_.Append("\n");
      body_.Append(kNoNewline);
    }
    return;
  }
  std::string text;
  line.text.ForEachBlock([&text](std::string_view block) { text.append(block); });
  body_.Append(" " + ShownLine(text, line.cut) + "\n");
  if (!line.ended) body_.Append(kNoNewline);
}

}  // namespace quorvel::probe::fix
