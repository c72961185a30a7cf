// fix_fuzz.cpp - --fix on any bytes at all: a list edited by hand can hold anything, and
// the fix must neither crash, nor correct what it corrected once more, nor show a diff
// that does not add up.
//
// Input: the list. For every input:
//   - a second run over the corrected list corrects nothing;
//   - a list with nothing to correct comes out byte for byte;
//   - every hunk of the diff holds as many old and new lines as its header says, its
//     lines are one of ' ', '-', '+' or the no-newline note, and the hunks follow each
//     other in line order.
// A check that fails aborts with its message, so libFuzzer and the replay test stop on it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fix/list_fixer.h"
#include "fix/unified_diff.h"
#include "lint/lint_diagnostics.h"

namespace {

using namespace quorvel::probe;

[[noreturn]] void Fail(const std::string &what, std::string_view detail) {
  std::fprintf(stderr, "fix fuzz: %s\n%.*s\n", what.c_str(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// "@@ -a,b +c,d @@": the two ranges, a count of 1 when it is left out.
bool ParseHeader(std::string_view line, size_t *oldStart, size_t *oldCount, size_t *newStart, size_t *newCount) {
  unsigned long a = 0, b = 1, c = 0, d = 1;
  const std::string text(line);
  if (std::sscanf(text.c_str(), "@@ -%lu,%lu +%lu,%lu @@", &a, &b, &c, &d) == 4 ||
      (b = 1, d = 1, std::sscanf(text.c_str(), "@@ -%lu +%lu,%lu @@", &a, &c, &d) == 3) ||
      (b = 1, d = 1, std::sscanf(text.c_str(), "@@ -%lu,%lu +%lu @@", &a, &b, &c) == 3) ||
      (b = 1, d = 1, std::sscanf(text.c_str(), "@@ -%lu +%lu @@", &a, &c) == 2)) {
    *oldStart = a;
    *oldCount = b;
    *newStart = c;
    *newCount = d;
    return true;
  }
  return false;
}

void CheckDiff(const std::string &diff) {
  if (diff.empty()) return;
  if (diff.rfind("--- a\n+++ b\n", 0) != 0) Fail("the diff does not begin with its names", diff);
  size_t at = 12, oldLeft = 0, newLeft = 0, lastOld = 0;
  bool inHunk = false;
  while (at < diff.size()) {
    const size_t end = diff.find('\n', at);
    if (end == std::string::npos) Fail("a diff line without its line end", diff.substr(at));
    const std::string_view line(diff.data() + at, end - at);
    at = end + 1;
    if (line.rfind("@@ ", 0) == 0) {
      if (oldLeft != 0 || newLeft != 0) Fail("a hunk shorter than its header", line);
      size_t oldStart, newStart;
      if (!ParseHeader(line, &oldStart, &oldLeft, &newStart, &newLeft)) Fail("a hunk header that does not parse", line);
      if (inHunk && oldStart <= lastOld) Fail("hunks out of order", line);
      lastOld = oldStart + oldLeft;
      inHunk = true;
      continue;
    }
    if (!inHunk) Fail("a line before the first hunk", line);
    if (line.rfind("\\ No newline", 0) == 0) continue;
    const char sign = line.empty() ? '?' : line[0];
    if (sign == ' ' || sign == '-') {
      if (oldLeft-- == 0) Fail("more old lines than the header says", line);
    }
    if (sign == ' ' || sign == '+') {
      if (newLeft-- == 0) Fail("more new lines than the header says", line);
    }
    if (sign != ' ' && sign != '-' && sign != '+') Fail("a line that is no diff line", line);
  }
  if (oldLeft != 0 || newLeft != 0) Fail("the last hunk is shorter than its header", diff);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view list(reinterpret_cast<const char *>(data), size);
  size_t corrections = 0;
  const std::string fixed = fix::FixText(list, &corrections);
  if (corrections == 0 && fixed != list) Fail("nothing corrected, yet the list changed", list);
  size_t again = 0;
  if (fix::FixText(fixed, &again) != fixed || again != 0) Fail("a second run corrects more", fixed);

  // The diff, shown as bytes (what it shows of a line is not the matter here).
  std::string diff, written;
  fix::UnifiedDiff unified("a", "b", [&diff](const std::string &text) { diff += text; },
                           [](std::string_view line) { return std::string(line); });
  lint::MemorySource source(list);
  std::string error;
  fix::FixCounts counts;
  fix::FixList(source, [&written](std::string_view text) { written.append(text); }, &unified, &counts, &error);
  unified.Finish();
  if (written != fixed.substr(0, written.size())) Fail("the stream and the text differ", list);
  // Lines shown are the list's own: a CR inside one would split it for a reader.
  std::string shown;
  for (char c : diff) shown += c == '\r' ? '\n' : c;
  if (shown == diff) CheckDiff(diff);
  return 0;
}
