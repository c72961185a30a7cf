// cp932_to_utf8_test.cpp - showing code page 932 as UTF-8: the table read backwards.
#include <gtest/gtest.h>

#include <string>

#include "text/cp932_to_utf8.h"
#include "platform/cp932.h"

namespace quorvel::probe {
namespace {

std::string Utf8Of(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

std::string BytesOf(char16_t unit) {
  const std::uint16_t code = platform::Cp932FromUnit(unit);
  std::string bytes;
  if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  return bytes;
}

// Every unit that round-trips comes back as itself, whatever stands around it.
TEST(Cp932ToUtf8, EveryRoundTripUnitComesBack) {
  int checked = 0;
  for (char32_t unit = 1; unit < 0x10000; ++unit) {
    const auto u = static_cast<char16_t>(unit);
    if (!platform::Cp932RoundTrips(u)) continue;
    ++checked;
    ASSERT_EQ(Cp932ToUtf8("A" + BytesOf(u) + "B"), "A" + Utf8Of(unit) + "B")
        << "unit U+" << std::hex << static_cast<unsigned>(unit);
  }
  EXPECT_GT(checked, 9000);  // the table is there at all
}

struct Case {
  const char *what;
  std::string bytes;
  std::string utf8;
};

TEST(Cp932ToUtf8, PinnedCases) {
  const std::string fffd = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"kanji", "\x93\xFA\x96\x7B\x8C\xEA", "日本語"},
      {"half-width katakana are single bytes", "\xB1\xD9\xCC\xA7", "ｱﾙﾌｧ"},
      {"5C is the backslash, not the yen sign", "\x5C", "\\"},
      {"a best-fit target reads as its own unit, not the best-fit source", "\x81\x91", "￠"},
      {"lead byte cut off at the end", "2005-03\x8F\xE3\x8F", "2005-03上" + fffd},
      {"lead byte with a trail that pairs to nothing", std::string("\x82\x20", 2), fffd + " "},
      {"the byte after a lone lead byte is read afresh", "\x81\n", fffd + "\n"},
      {"empty", "", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(Cp932ToUtf8(c.bytes), c.utf8) << c.what;
}

TEST(SanitizeUtf8, ValidPassesAndEveryStrayByteIsReplaced) {
  const std::string fffd = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"valid", "Caf\xC3\xA9 日本 \xF0\x9F\x9A\x80", "Caf\xC3\xA9 日本 \xF0\x9F\x9A\x80"},
      {"cut sequence", "\xE6\x97", fffd + fffd},
      {"overlong", "\xC0\xAF", fffd + fffd},
      {"encoded surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
      {"code page 932 bytes", "\x93\xFA", fffd + fffd},
  };
  for (const Case &c : cases) EXPECT_EQ(SanitizeUtf8(c.bytes), c.utf8) << c.what;
}

}  // namespace
}  // namespace quorvel::probe
