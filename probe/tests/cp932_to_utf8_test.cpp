// cp932_to_utf8_test.cpp - showing code page 932 as UTF-8, as Windows reads it: the table
// read backwards, the NEC and IBM duplicates read as their twins, over the whole code space.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "text/cp932_to_utf8.h"
#include "platform/codepage.h"
#include "platform/cp932.h"

namespace quorvel::probe {
namespace {

std::string Utf8Of(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

std::string Pair(std::uint32_t code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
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

// Windows' code page 932 for single bytes, written out from its layout rather than read
// from the table: ASCII, 80, A0 and FD..FF to their private or C1 units, half-width kana.
// A lead byte on its own reads as nothing, so it shows as U+FFFD.
TEST(Cp932ToUtf8, EverySingleByte) {
  for (unsigned byte = 0; byte < 0x100; ++byte) {
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    char32_t expected = byte;
    if (lead) expected = 0xFFFD;
    else if (byte == 0xA0) expected = 0xF8F0;
    else if (byte >= 0xA1 && byte <= 0xDF) expected = 0xFF61 + (byte - 0xA1);
    else if (byte >= 0xFD) expected = 0xF8F1 + (byte - 0xFD);
    EXPECT_EQ(Cp932ToUtf8(std::string(1, static_cast<char>(byte))), Utf8Of(expected))
        << "byte " << std::hex << byte;
  }
}

// Every lead byte with every byte after it. A pair that reads as a character reads as the
// character the platform encoder writes as that pair or, for a duplicate, as its twin;
// duplicates lie only where Windows has them; any other pair is U+FFFD for the lead byte
// and its second byte read afresh. Code page 932 reads 9,604 double-byte codes: 7,724
// characters (398 of them the duplicates) and 1,880 user-defined ones.
TEST(Cp932ToUtf8, EveryPairOverTheWholeCodeSpace) {
  auto isDuplicateRow = [](unsigned code) {
    return (code >= 0x8790 && code <= 0x879C) || (code >= 0xED40 && code <= 0xEEFC) ||
           (code >= 0xFA40 && code <= 0xFA5B);
  };
  int readable = 0, duplicates = 0;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead <= 0xDF) continue;
    for (unsigned trail = 0; trail < 0x100; ++trail) {
      const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
      const std::string bytes = Pair(code);
      const std::string shown = Cp932ToUtf8(bytes);
      const std::string unread = Utf8Of(0xFFFD) + Cp932ToUtf8(bytes.substr(1));
      const std::uint16_t twin = platform::Cp932TwinOf(code);
      if (shown == unread) {
        EXPECT_EQ(twin, 0) << "duplicate " << std::hex << code << " reads as nothing";
        continue;
      }
      ++readable;
      SCOPED_TRACE(testing::Message() << "code " << std::hex << code);
      EXPECT_TRUE((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
      // The character shown, written back by the plug-in's own conversion.
      const std::string written = platform::Utf8ToCp932Portable(shown);
      ASSERT_EQ(written.size(), 2u) << "one double-byte character";
      const auto writtenCode = static_cast<std::uint16_t>(
          static_cast<unsigned char>(written[0]) << 8 | static_cast<unsigned char>(written[1]));
      if (twin == 0) {
        EXPECT_EQ(writtenCode, code) << "round trip";
      } else {
        ++duplicates;
        EXPECT_TRUE(isDuplicateRow(code));
        EXPECT_EQ(writtenCode, twin) << "written as its twin";
        EXPECT_EQ(platform::Cp932TwinOf(twin), 0) << "a twin is itself written";
      }
    }
  }
  EXPECT_EQ(readable, 9604);
  EXPECT_EQ(duplicates, 398);
}

// The duplicates by name, and their twins, with the characters Windows gives for them.
TEST(Cp932ToUtf8, DuplicatesReadAsWindowsReadsThem) {
  const Case cases[] = {
      // NEC row 13: the mathematical signs that row 2 has too; ∮ ∑ ∟ ⊿ are its own.
      {"NEC row 13 signs", "\x87\x90\x87\x91\x87\x92\x87\x93\x87\x94\x87\x95\x87\x96",
       "≒≡∫∮∑√⊥"},
      {"NEC row 13 signs, continued", "\x87\x97\x87\x98\x87\x99\x87\x9A\x87\x9B\x87\x9C", "∠∟⊿∵∩∪"},
      {"their twins in row 2", "\x81\xE0\x81\xDF\x81\xE7\x81\xE3\x81\xDB\x81\xDA\x81\xE6\x81\xBF\x81\xBE",
       "≒≡∫√⊥∠∵∩∪"},
      // The NEC-selected IBM extensions and the IBM extensions hold the same 360 kanji.
      {"first and last NEC-selected IBM kanji", "\xED\x40\xEE\xEC", "纊黑"},
      {"first and last IBM kanji", "\xFA\x5C\xFC\x4B", "纊黑"},
      {"a name with 﨑", "\xED\x95\x97\x7A", "﨑陽"},
      {"﨑 in the IBM extensions", "\xFA\xB1\x97\x7A", "﨑陽"},
      {"髙 in both blocks", "\xEE\xE0\x8B\xB4\xFB\xFC\x8B\xB4", "髙橋髙橋"},
      {"a kanji across the ED and EE rows", "\xED\xFC\xEE\x40", "犱犾"},
      {"NEC-selected small roman numerals", "\xEE\xEF\xEE\xF8", "ⅰⅹ"},
      {"IBM small roman numerals", "\xFA\x40\xFA\x49", "ⅰⅹ"},
      {"NEC-selected signs", "\xEE\xF9\xEE\xFA\xEE\xFB\xEE\xFC", "￢￤＇＂"},
      {"IBM signs", "\xFA\x54\xFA\x55\xFA\x56\xFA\x57", "￢￤＇＂"},
      {"IBM roman numerals, twins of NEC row 13", "\xFA\x4A\xFA\x53\x87\x54\x87\x5D", "ⅠⅩⅠⅩ"},
      {"IBM ㈱ № ℡ ∵", "\xFA\x58\xFA\x59\xFA\x5A\xFA\x5B", "㈱№℡∵"},
      {"NEC ㈱ № ℡", "\x87\x8A\x87\x82\x87\x84", "㈱№℡"},
      // Inside the duplicate rows, codes Windows leaves empty read as nothing.
      // (their second byte is a lead byte again, here with nothing after it)
      {"EE ED is empty", "\xEE\xED", Utf8Of(0xFFFD) + Utf8Of(0xFFFD)},
      {"EE EE is empty", "\xEE\xEE", Utf8Of(0xFFFD) + Utf8Of(0xFFFD)},
      {"NEC row 13 ends at 87 9C", "\x87\x9D", Utf8Of(0xFFFD) + Utf8Of(0xFFFD)},
      {"a lead byte of the extensions cut off at the end", "\x97\x7A\xED", "陽" + Utf8Of(0xFFFD)},
      {"an IBM lead byte cut off at the end", "\xFA", Utf8Of(0xFFFD)},
  };
  for (const Case &c : cases) EXPECT_EQ(Cp932ToUtf8(c.bytes), c.utf8) << c.what;
}

// One value holding every code that reads as a character: no U+FFFD anywhere, and the
// plug-in writes what is shown back as the same bytes, each duplicate as its twin.
TEST(Cp932ToUtf8, AValueOfEveryReadableCodeShowsNoReplacement) {
  std::string value, rewritten;
  for (std::uint32_t code = 0x8100; code <= 0xFCFC; ++code) {
    if (code >= 0xA000 && code < 0xE000) continue;  // A0..DF are single bytes
    const auto c = static_cast<std::uint16_t>(code);
    const std::uint16_t twin = platform::Cp932TwinOf(c);
    std::uint16_t written = twin;
    if (twin == 0) {
      const std::string shown = Cp932ToUtf8(Pair(code));
      if (shown.compare(0, 3, Utf8Of(0xFFFD)) == 0) continue;
      written = c;
    }
    value += Pair(code);
    rewritten += Pair(written);
  }
  ASSERT_EQ(value.size(), 2u * 9604);
  const std::string shown = Cp932ToUtf8(value);
  EXPECT_EQ(shown.find(Utf8Of(0xFFFD)), std::string::npos);
  EXPECT_EQ(platform::Utf8ToCp932Portable(shown), rewritten);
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
