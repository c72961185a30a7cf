// codepage_portable_test.cpp - the portable converter's answers that matter, by their bytes.
//
// Every expected value below is what Windows (Wine, code page 932) gives for the input;
// the Windows-side test compares the converter with Windows over all inputs, these pin
// the cases a reader should be able to look up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/cp932.h"
#include "tests/platform/hex.h"

namespace quorvel::platform {
namespace {

using test::Hex;

struct Case {
  const char *what;
  std::string utf8;
  std::string cp932;
};

void ExpectConversions(const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    EXPECT_EQ(Hex(Utf8ToCp932Portable(c.utf8)), Hex(c.cp932)) << c.what << " " << Hex(c.utf8);
  }
}

TEST(Utf8ToCp932PortableTest, RoundTripCharacters) {
  ExpectConversions({
      {"ASCII, backslash included", "Ab1 ~\\", "Ab1 ~\\"},
      {"kanji", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\x93\xFA\x96\x7B\x8C\xEA"},
      {"half-width katakana is one byte", "\xEF\xBD\xB1\xEF\xBD\xA1\xEF\xBE\x9F", "\xB1\xA1\xDF"},
      {"U+0080 is the single byte 80", "\xC2\x80", "\x80"},
      {"NEC special: circled one", "\xE2\x91\xA0", "\x87\x40"},
      {"NEC special: square milli", "\xE3\x8D\x89", "\x87\x5F"},
      {"in both JIS and NEC rows: the JIS bytes", "\xE2\x88\xB5", "\x81\xE6"},
      {"IBM extension kanji: the IBM bytes, not NEC-selected", "\xE7\xBA\x8A", "\xFA\x5C"},
      {"IBM extension: small roman one", "\xE2\x85\xB0", "\xFA\x40"},
      {"full-width not sign", "\xEF\xBF\xA2", "\x81\xCA"},
      {"full-width yen", "\xEF\xBF\xA5", "\x81\x8F"},
      {"private use: user-defined area", "\xEE\x80\x80", "\xF0\x40"},
  });
}

TEST(Utf8ToCp932PortableTest, BestFitCharacters) {
  ExpectConversions({
      {"e acute to its base letter", "\xC3\xA9", "e"},
      {"A umlaut to its base letter", "\xC3\x84", "A"},
      {"yen sign to the byte 5C", "\xC2\xA5", "\x5C"},
      {"micro sign to Greek mu", "\xC2\xB5", "\x83\xCA"},
      {"cent sign", "\xC2\xA2", "\x81\x91"},
      {"pound sign", "\xC2\xA3", "\x81\x92"},
      {"not sign", "\xC2\xAC", "\x81\xCA"},
      {"hiragana vu to katakana vu", "\xE3\x82\x94", "\x83\x94"},
  });
}

TEST(Utf8ToCp932PortableTest, MissingCharactersBecomeTheDefault) {
  ExpectConversions({
      {"no-break space", "\xC2\xA0", "?"},
      {"U+0800", "\xE0\xA0\x80", "?"},
      {"Hangul", "\xED\x95\x9C", "?"},
      {"U+FFFD itself", "\xEF\xBF\xBD", "?"},
      {"U+FFFF", "\xEF\xBF\xBF", "?"},
      {"between kept characters", "A\xC2\xA0\xE6\x97\xA5", "A?\x93\xFA"},
  });
}

TEST(Utf8ToCp932PortableTest, SupplementaryCharactersBecomeTwoDefaults) {
  ExpectConversions({
      {"first supplementary", "\xF0\x90\x80\x80", "??"},
      {"emoji between letters", "A\xF0\x9F\x98\x80z", "A??z"},
      {"last code point", "\xF4\x8F\xBF\xBF", "??"},
  });
}

TEST(Utf8ToCp932PortableTest, BytesThatCannotStartASequence) {
  ExpectConversions({
      {"stray continuation bytes, one each", "A\x80\xBFz", "A??z"},
      {"C0 and C1 (overlong leads)", "\xC0\xC1", "??"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"F5 to FF", "\xF5\xF8\xFE\xFF", "????"},
  });
}

TEST(Utf8ToCp932PortableTest, SequencesCutShort) {
  ExpectConversions({
      {"two-byte cut by ASCII, which is read again", "\xC3x", "?x"},
      {"three-byte cut after two", "\xE3\x81x", "?x"},
      {"four-byte cut after three", "\xF0\x9F\x98x", "?x"},
      {"cut by a lead that starts anew", "\xC3\xC3\xA9", "?e"},
      {"cut by a four-byte lead", "\xE3\x81\xF0\x9F\x98\x80", "???"},
      {"two-byte lead last", "AB\xC3", "AB?"},
      {"three-byte cut by the end", "\xE3\x81", "?"},
      {"four-byte cut by the end", "\xF0\x9F\x98", "?"},
  });
}

TEST(Utf8ToCp932PortableTest, SecondByteOutsideTheLeadsRange) {
  ExpectConversions({
      {"overlong three-byte: 80 joins the first U+FFFD", "\xE0\x80\x80", "??"},
      {"overlong four-byte", "\xF0\x80\x80\x80", "???"},
      {"encoded high surrogate", "\xED\xA0\x80", "??"},
      {"encoded low surrogate", "\xED\xBF\xBF", "??"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "???"},
      {"a non-continuation is not taken", "\xE0xyz", "?xyz"},
      {"a taken byte ends the sequence", "\xED\xA0x", "?x"},
  });
}

// Wine's decoder lets a lead byte whose sequence would run past the terminator swallow
// the rest of the value; Windows builds show it, so the native build must too.
TEST(Utf8ToCp932PortableTest, LeadByteRunningPastTheEndSwallowsTheRest) {
  ExpectConversions({
      {"four-byte lead, then one letter", "\xF0x", "?"},
      {"after a letter", "A\xF0x", "A?"},
      {"three-byte lead last", "A\xE3", "A?"},
      {"four-byte lead and one continuation", "\xF0\x9F", "?"},
      {"range is not checked first", "\xF0\x80", "?"},
      {"a sequence that just fits is not swallowed", "\xE3x", "?x"},
      {"four-byte lead with two after it", "\xF0xy", "?xy"},
  });
}

TEST(Utf8ToCp932PortableTest, StopsAtAnEmbeddedNulAsWindowsDoes) {
  EXPECT_EQ(Utf8ToCp932Portable(std::string("A\0B", 3)), "A");
  EXPECT_EQ(Utf8ToCp932Portable(""), "");
}

// Reading code page 932 back as text (for display) inverts only the round-trip pairs.
TEST(Cp932RoundTripsTest, ExcludesBestFitAndDefault) {
  const struct {
    char16_t unit;
    bool expected;
  } cases[] = {
      {u'A', true},    {u'?', true},     // '?' itself is a real mapping
      {0x65E5, true},  {0xFF71, true},   // kanji, half-width katakana
      {0x00E9, false}, {0x00A5, false},  // best fits: 'e', 5C
      {0x00A0, false}, {0xD800, false},  // default character
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Cp932RoundTrips(c.unit), c.expected) << std::hex << static_cast<int>(c.unit);
  }
}

}  // namespace
}  // namespace quorvel::platform
