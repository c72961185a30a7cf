// fix_diff_test.cpp - the diff --fix prints: the list's own bytes for a file or a pipe,
// readable lines with a note for what a terminal does not show, hunks kept outside memory.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fix/unified_diff.h"

namespace quorvel::probe::fix {
namespace {

using Runs = std::vector<std::pair<std::string, std::string>>;

std::string DiffOf(const Runs &runs, UnifiedDiff::Form form) {
  std::string text;
  UnifiedDiff diff(
      "a.xml", "b.xml", [&text](const std::string &t) { text += t; },
      [](std::string_view line) { return "[" + std::string(line) + "]"; }, form,
      [](std::string_view before, std::string_view after) {
        return "\\ note: " + std::string(before) + " -> " + std::string(after) + "\n";
      });
  for (const auto &[before, after] : runs) {
    if (before == after) diff.Same(before);
    else diff.Changed(before, after);
  }
  diff.Finish();
  EXPECT_FALSE(diff.Failed());
  return text;
}

// For a file or a pipe every line keeps its bytes and its line end, as patch(1) matches
// them: lines end at LF only, so a CR LF line keeps its CR and a list of CR-ended lines
// is one line.
TEST(FixDiff, BytesKeepTheListsOwnLineEnds) {
  const UnifiedDiff::Form bytes = UnifiedDiff::Form::kBytes;
  EXPECT_EQ(DiffOf({{"a\r\n", "a\r\n"}, {"b", "B"}, {"\r\nc\r\n", "\r\nc\r\n"}}, bytes),
            "--- a.xml\n+++ b.xml\n@@ -1,3 +1,3 @@\n a\r\n-b\r\n+B\r\n c\r\n");
  EXPECT_EQ(DiffOf({{"a\rb", "a\rb"}, {"x", "y"}, {"\rc\r", "\rc\r"}}, bytes),
            "--- a.xml\n+++ b.xml\n@@ -1 +1 @@\n-a\rbx\rc\r\n\\ No newline at end of file\n"
            "+a\rby\rc\r\n\\ No newline at end of file\n");
  // Bytes of either encoding pass as they are, nothing shown or escaped.
  EXPECT_EQ(DiffOf({{"\x93\xFA\x96\x7B\x1B\n", "\x93\xFA\x96\x7B\x1B\n"}, {"x\n", "y\n"}}, bytes),
            "--- a.xml\n+++ b.xml\n@@ -1,2 +1,2 @@\n \x93\xFA\x96\x7B\x1B\n-x\n+y\n");
  // A line changed into two and a line end changed.
  EXPECT_EQ(DiffOf({{"a\n", "a\nb\n"}, {"c\r\n", "c\n"}}, bytes),
            "--- a.xml\n+++ b.xml\n@@ -1,2 +1,3 @@\n-a\n-c\r\n+a\n+b\n+c\n");
}

// A hunk as large as the list (one line of megabytes with a change every few bytes) is
// kept in scratch files, whole and in order.
TEST(FixDiff, AHunkLargerThanMemoryHoldsIsWhole) {
  Runs runs;
  std::string before, after;
  for (int i = 0; i < 200000; ++i) {
    const std::string same = "<GAME><TITLE>" + std::to_string(i);
    runs.push_back({same, same});
    runs.push_back({" x ", "x"});
    before += same + " x ";
    after += same + "x";
  }
  runs.push_back({"\n", "\n"});
  const std::string diff = DiffOf(runs, UnifiedDiff::Form::kBytes);
  ASSERT_GT(before.size(), 2 * ByteSpill::kInMemory);
  EXPECT_EQ(diff, "--- a.xml\n+++ b.xml\n@@ -1 +1 @@\n-" + before + "\n+" + after + "\n");
}

// On a terminal a change that shows as none (a no-break space for a space, a line end,
// a zero-width space) is followed by a note naming the bytes; a visible one is not.
TEST(FixDiff, ATerminalIsToldOfAChangeItCannotShow) {
  const UnifiedDiff::Form shown = UnifiedDiff::Form::kShown;
  EXPECT_EQ(DiffOf({{"<T>a", "<T>a"}, {"\xC2\xA0", " "}, {"b</T>\n", "b</T>\n"}}, shown),
            "--- a.xml\n+++ b.xml\n@@ -1 +1 @@\n-[<T>a\xC2\xA0" "b</T>]\n+[<T>a b</T>]\n"
            "\\ note: \xC2\xA0 ->  \n");
  EXPECT_EQ(DiffOf({{"<T>", "<T>"}, {"\xE2\x80\x8B", ""}, {"a</T>\r\n", "a</T>\r\n"}}, shown),
            "--- a.xml\n+++ b.xml\n@@ -1 +1 @@\n-[<T>\xE2\x80\x8B" "a</T>]\n+[<T>a</T>]\n"
            "\\ note: \xE2\x80\x8B -> \n");
  EXPECT_EQ(DiffOf({{"a\r\n", "a\n"}}, shown), "--- a.xml\n+++ b.xml\n@@ -1 +1 @@\n-[a]\n+[a]\n\\ note: \r -> \n");
  EXPECT_EQ(DiffOf({{"<T>a", "<T>a"}, {" ", "b"}, {"</T>\n", "</T>\n"}}, shown),
            "--- a.xml\n+++ b.xml\n@@ -1 +1 @@\n-[<T>a </T>]\n+[<T>ab</T>]\n");
}

}  // namespace
}  // namespace quorvel::probe::fix
