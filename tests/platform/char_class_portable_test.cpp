// char_class_portable_test.cpp - the release-number first-byte table, by example.
//
// The expected answers are Windows' (msvcrt's "C" locale maps a byte to the wide character
// of the same value, then IsCharAlphaNumericW); the Windows-side test checks all 255.
#include <gtest/gtest.h>

#include "platform/char_class.h"

namespace quorvel::platform {
namespace {

TEST(StartsWithLetterOrDigitPortableTest, DecidesByTheFirstByte) {
  const struct {
    const char *text;
    bool expected;
    const char *why;
  } cases[] = {
      {"A12", true, "ASCII letter"},
      {"z", true, "ASCII letter"},
      {"0001", true, "digit"},
      {" 12", false, "space"},
      {"+1", false, "sign"},
      {"", false, "empty text"},
      {"\xC0", true, "U+00C0, a letter"},
      {"\xB1x", false, "U+00B1, plus-minus sign"},
      {"\xAA", true, "U+00AA, feminine ordinal: a letter"},
      {"\xB2", true, "U+00B2, superscript two: counted as a digit"},
      {"\xD7", false, "U+00D7, multiplication sign"},
      {"\x82\xA0", false, "a code-page-932 lead byte is U+0082, a control"},
      {"\xFF", true, "U+00FF, a letter"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(StartsWithLetterOrDigitPortable(c.text), c.expected) << c.why;
  }
}

}  // namespace
}  // namespace quorvel::platform
