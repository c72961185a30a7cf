// hostile_input_test.cpp - lists far larger or far worse than any real one: a 100 MB
// list, values of many megabytes without a NUL, malformed UTF-8 in every place. Each
// case states its result; none may crash, write past outSize or write on a failure.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/field_case.h"
#include "tests/support/game_list.h"
#include "tests/support/host_buffer.h"
#include "tests/support/japanese.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

class HostileInput : public ::testing::TestWithParam<const char *> {
 protected:
  const Plugin &plugin() const { return LoadPlugin(GetParam()); }
};

// 100 MB of entries with the wanted one last: every lookup scans all of it. Built once,
// shared by both deliverables.
const std::string &HundredMegabyteList() {
  static const std::string list = [] {
    std::string text = kUtf8Declaration;
    text.reserve(100u << 20);
    const std::string filler =
        "<GAME><ROMCRC>AAAAAAAA</ROMCRC><TITLE>Filler &amp; more</TITLE><IM2CRC>1,000</IM2CRC>"
        "<SAVETYPE>2000</SAVETYPE><LOCATION>7</LOCATION></GAME>\n";
    while (text.size() + filler.size() < (100u << 20) - 200) text += filler;
    text += Game("0BADCAFE", {{"TITLE", "Last"}, {"IM1CRC", std::string("1999") + jp::kYearUtf8},
                              {"SAVETYPE", "1999"}});
    return text;
  }();
  return list;
}

TEST_P(HostileInput, HundredMegabyteList) {
  const std::string &list = HundredMegabyteList();
  ASSERT_GE(list.size(), 99u << 20);
  ExpectText(plugin().GetTitle, {"last entry, fetch", list, "badcafe", 0, 64, 4, "Last"});
  ExpectText(plugin().GetTitle, {"last entry, size query", list, "0BADCAFE", 0, 0, 5, ""});
  ExpectText(plugin().GetSaleDate, {"last entry, date", list, "0BADCAFE", 0, 16, 4, "1999"});
  ExpectNumber(plugin().GetYear, {"last entry, year", list, "0BADCAFE", 0, 0, 1999, ""});
  ExpectText(plugin().GetPrice, {"no such entry", list, "12345678", 0, 64, -512, ""});
  ExpectText(plugin().GetMaker, {"first entry lacks the element", list, "AAAAAAAA", 0, 64, -513, ""});
}

// Megabytes of text with no NUL and no closing tag for a long way: the size query counts
// all of it after conversion; a fetch and every scratch read are cut.
TEST_P(HostileInput, HugeValuesWithoutNul) {
  std::string japanese;
  for (int i = 0; i < (4 << 20) / 9; ++i) japanese += jp::kNihongoUtf8;  // 4 MB of 日本語
  const std::string sjis(std::string(jp::kNihongoSjis) + jp::kNihongoSjis);
  const std::string digits(8 << 20, '9');
  const std::string list = GameList({Game("12345678", {{"TITLE", japanese},
                                                       {"IM2CRC", digits},
                                                       {"IM1CRC", digits + jp::kYearUtf8},
                                                       {"LOCATION", digits},
                                                       {"RELEASENUMBER", digits},
                                                       {"SAVETYPE", digits}})});
  const int32_t converted = static_cast<int32_t>(japanese.size() / 3 * 2);
  ExpectText(plugin().GetTitle, {"4 MB of UTF-8, size query", list, "12345678", 0, 0, converted + 1, ""});
  ExpectText(plugin().GetTitle, {"4 MB of UTF-8 into 13 bytes", list, "12345678", 0, 13, 12, sjis});
  // The plain price is cut only by the host's buffer; the numeric one is cut to 254
  // bytes by its scratch read before the separators are removed.
  ExpectText(plugin().GetPrice, {"8 MB price, scratch cut", list, "12345678", 0, 1024,
                                 plugin().name == "Quorvel" ? 1023 : 254,
                                 plugin().name == "Quorvel" ? digits.substr(0, 1023) : digits.substr(0, 254)});
  // The year marker lies beyond the 254-byte cut: no marker, no date.
  ExpectText(plugin().GetSaleDate, {"8 MB date", list, "12345678", 0, 64, -768, ""});
  ExpectText(plugin().GetSaleDate, {"8 MB date, size query", list, "12345678", 0, 0, 11, ""});
  // Digit runs too long for 32 bits are held at INT32_MAX: no country, no year, and the
  // largest release number.
  ExpectText(plugin().GetCountry, {"8 MB location", list, "12345678", 0, 64, -768, ""});
  ExpectNumber(plugin().GetYear, {"8 MB year", list, "12345678", 0, 0, -769, ""});
  ExpectNumber(plugin().GetImgNum, {"8 MB release number", list, "12345678", 0, 0, INT32_MAX, ""});
}

// Malformed UTF-8 in the declaration, the markup, the key, the CRC and every value. The
// markup around it still matches byte for byte; each bad sequence becomes '?'.
TEST_P(HostileInput, MalformedUtf8Everywhere) {
  const std::string bad = "\xC0\xAF";  // an overlong '/': two replacement characters
  const std::string list =
      "\xFF<?xml encoding=\"UTF-8\" \xE0\x80?>\x80<DATAFILE\xF5>\n"
      "<GAME>\xC3<ROMCRC>\xFE\xED</ROMCRC>\xED\xA0\x80"
      "<TITLE>" + bad + "T" + bad + "</TITLE>"
      "<PUBLISHER>\xE3\x81</PUBLISHER>"
      "<SOURCEROM>\xF0\x9F\x8E</SOURCEROM>"
      "<IM2CRC>1," + bad + "980" + jp::kYenUtf8 + "</IM2CRC>"
      "<IM1CRC>2005" + jp::kYearUtf8 + "\xFF" "3" + jp::kMonthUtf8 + "5" + jp::kDayUtf8 + "</IM1CRC>"
      "<LOCATION>\xFF" "7</LOCATION>"
      "<RELEASENUMBER>\xFF" "12</RELEASENUMBER>"
      "<SAVETYPE>1999\xFF</SAVETYPE>"
      "<TI\xFFTLE>never read</TI\xFFTLE>"
      "</GAME>\xF8\n";
  const std::string crc = "\xFE\xED";  // matched bytewise; crcKind 2 adds no zeros
  const Plugin &p = plugin();
  ExpectText(p.GetTitle, {"title", list, crc, 2, 64, 5, "??T??"});
  ExpectText(p.GetMaker, {"sequence cut short", list, crc, 2, 64, 1, "?"});
  ExpectText(p.GetGenre, {"four-byte sequence cut short", list, crc, 2, 64, 1, "?"});
  ExpectText(p.GetPrice, {"price", list, crc, 2, 64, p.name == "Quorvel" ? 9 : 6,
                          p.name == "Quorvel" ? "1,??980\x89\x7E" : "1??980"});
  ExpectText(p.GetSaleDate, {"date", list, crc, 2, 64, 10, "2005-?3-05"});
  ExpectText(p.GetCountry, {"no leading number reads as 0", list, crc, 2, 64, 3, "(E)"});
  ExpectNumber(p.GetImgNum, {"first character '?'", list, crc, 2, 0, -769, ""});
  ExpectNumber(p.GetYear, {"year, bad byte after it", list, crc, 2, 0, 1999, ""});
  // The same key with a different bad byte is another key.
  ExpectText(p.GetTitle, {"crc differs in one bad byte", list, "\xFE\xEE", 2, 64, -512, ""});
}

INSTANTIATE_TEST_SUITE_P(Deliverables, HostileInput, ::testing::ValuesIn(kDeliverables));

}  // namespace
}  // namespace quorvel::test
