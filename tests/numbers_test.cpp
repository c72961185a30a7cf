// numbers_test.cpp - GetImgNum and GetYear: numbers as results, the host's buffer untouched.
#include <gtest/gtest.h>

#include "tests/support/field_case.h"
#include "tests/support/game_list.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

// Builds a list with one game keyed "12345678" whose only element holds the value, under the SJIS
// declaration; every row below looks that key up.
std::string ListWith(const char *element, const std::string &value) {
  return GameList({Game("12345678", {{element, value}})}, kSjisDeclaration);
}

// Parameterised by deliverable name, so each case runs against every plugin in kDeliverables.
class Numbers : public ::testing::TestWithParam<const char *> {
 protected:
  const Plugin &plugin() const { return LoadPlugin(GetParam()); }
};

TEST_P(Numbers, ReleaseNumberIsJudgedByItsFirstCharacter) {
  struct Row {
    std::string value;
    int32_t result;
  };
  // Traces the rule. A leading letter or digit yields the leading digits, so "12abc" gives 12 and
  // "A12" gives 0. Any other first byte gives -769, empty gives -768, and overlong digit runs
  // saturate at 2147483647.
  const Row rows[] = {
      {"1234", 1234}, {"0012", 12}, {"0", 0}, {"12abc", 12}, {"A12", 0}, {"z", 0},
      {" 12", -769},  {"+12", -769}, {"-12", -769}, {"(12)", -769}, {"#5", -769}, {"", -768},
      {std::string(60, '7'), 2147483647},          // longer than 39 characters, saturates
      {"99999999999", 2147483647},
      {"\xC0" "12", 0},    // U+00C0 under the run time's C locale: a letter
      {"\xB1" "12", -769}, // U+00B1: a sign, neither letter nor digit
  };
  for (const Row &row : rows)
    ExpectNumber(plugin().GetImgNum, {"'" + row.value + "'", ListWith("RELEASENUMBER", row.value),
                                      "12345678", 0, 0, row.result, ""});
}

TEST_P(Numbers, YearMustLieIn1850To2060) {
  struct Row {
    std::string value;
    int32_t result;
  };
  // Here leading spaces and '+' are accepted, but the result must lie in 1850..2060, so "1849",
  // "0" and "-1998" give -769. The year is read from the SAVETYPE element.
  const Row rows[] = {
      {"1850", 1850}, {"2060", 2060}, {"1849", -769}, {"2061", -769}, {"1998", 1998},
      {"  1998", 1998}, {"+1998", 1998}, {"1998 (JP)", 1998}, {"Y1998", -769}, {"-1998", -769},
      {"", -768}, {"0", -769}, {"99999999999", -769},
  };
  for (const Row &row : rows)
    ExpectNumber(plugin().GetYear, {"'" + row.value + "'", ListWith("SAVETYPE", row.value),
                                    "12345678", 0, 0, row.result, ""});
}

// An unknown key gives -512 and a missing element gives -513, the same for both functions.
TEST_P(Numbers, LookupFailuresPassThrough) {
  const std::string list = ListWith("TITLE", "x");
  ExpectNumber(plugin().GetImgNum, {"unknown crc", list, "0BADC0DE", 0, 0, -512, ""});
  ExpectNumber(plugin().GetYear, {"unknown crc", list, "0BADC0DE", 0, 0, -512, ""});
  ExpectNumber(plugin().GetImgNum, {"no element", list, "12345678", 0, 0, -513, ""});
  ExpectNumber(plugin().GetYear, {"no element", list, "12345678", 0, 0, -513, ""});
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Numbers, ::testing::ValuesIn(kDeliverables));

}  // namespace
}  // namespace quorvel::test
