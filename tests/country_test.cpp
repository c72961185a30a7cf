// country_test.cpp - the location code as its region text.
#include <gtest/gtest.h>

#include "tests/support/field_case.h"
#include "tests/support/game_list.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

// Builds a one-entry list, keyed by CRC 12345678, whose only element is LOCATION, so each case
// varies the location text alone.
std::string LocationList(const std::string &location) {
  return GameList({Game("12345678", {{"LOCATION", location}})});
}

class Country : public ::testing::TestWithParam<const char *> {
 protected:
  // Looks the plug-in up again on every call, from the deliverable name this instance was given by
  // INSTANTIATE_TEST_SUITE_P.
  QuorvelFieldGetter get() const { return LoadPlugin(GetParam()).GetCountry; }
};

TEST_P(Country, EveryCodeHasItsText) {
  // Indexed by code, so these 26 texts cover codes 0 to 25; code 24, for example, is "Europe USA
  // Brazil".
  const char *texts[] = {"(E)",  "(U)",    "(G)",    "(C)",      "(S)",
                         "(F)",  "(I)",    "(J)",    "(NL)",     "(UK)",
                         "Denmark", "(FN)", "Norway", "Poland", "Portugal",
                         "(SW)", "(EU)", "(EUJ)", "(UJ)", "(A)",
                         "(K)", "Brazil", "South Korea", "Europe Brazil", "Europe USA Brazil",
                         "USA Brazil"};
  // For each code, a 64-byte fetch returns the text's length, and a size query returns that length
  // plus one for the NUL and writes nothing; for code 7, "(J)" gives 3 and then 4.
  for (int code = 0; code < 26; ++code) {
    const std::string text = texts[code];
    const int32_t length = static_cast<int32_t>(text.size());
    const std::string list = LocationList(std::to_string(code));
    ExpectText(get(), {"code " + std::to_string(code), list, "12345678", 0, 64, length, text});
    ExpectText(get(), {"size " + std::to_string(code), list, "12345678", 0, 0, length + 1, ""});
  }
}

TEST_P(Country, ParsesLikeAtoi) {
  struct Row {
    std::string location;
    int32_t result;
    std::string text;
  };
  // Leading whitespace, a sign, leading zeros and trailing text are all read past, and text with
  // no digits reads as 0, which gives "(E)"; codes outside 0..25, including runs too long for 32
  // bits, give -768.
  const Row rows[] = {
      {"  7", 3, "(J)"},     {"+7", 3, "(J)"},       {"007", 3, "(J)"},
      {"7 Japan", 3, "(J)"}, {"\t\r\n7", 3, "(J)"},  {"0", 3, "(E)"},
      {"", 3, "(E)"},        {"Japan", 3, "(E)"},    {"26", -768, ""},
      {"100", -768, ""},     {"-1", -768, ""},       {"-0", 3, "(E)"},
      {"99999999999999999999", -768, ""},            {"-99999999999999999999", -768, ""},
  };
  for (const Row &row : rows) {
    const std::string list = LocationList(row.location);
    ExpectText(get(), {"'" + row.location + "'", list, "12345678", 0, 64, row.result, row.text});
    // Only a success gains one for the NUL in the size query; a failure code comes back unchanged,
    // so "26" gives -768 both times.
    const int32_t sized = row.result < 0 ? row.result : row.result + 1;
    ExpectText(get(), {"size '" + row.location + "'", list, "12345678", 0, 0, sized, ""});
  }
}

TEST_P(Country, CutsAndLookupFailures) {
  // A fetch returns the bytes written, not the full length: outSize 5 keeps 4 bytes plus the NUL,
  // outSize 1 keeps only the NUL, and the 10-byte "USA Brazil" fits 11 exactly.
  ExpectText(get(), {"24 cut to 4", LocationList("24"), "12345678", 0, 5, 4, "Euro"});
  ExpectText(get(), {"outSize 1", LocationList("25"), "12345678", 0, 1, 0, ""});
  ExpectText(get(), {"25 fits exactly", LocationList("25"), "12345678", 0, 11, 10, "USA Brazil"});
  // An unknown key gives -512 for both the fetch and the size query.
  ExpectText(get(), {"unknown crc", LocationList("7"), "0BADC0DE", 0, 64, -512, ""});
  ExpectText(get(), {"unknown crc, size", LocationList("7"), "0BADC0DE", 0, 0, -512, ""});
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Country, ::testing::ValuesIn(kDeliverables));

}  // namespace
}  // namespace quorvel::test
