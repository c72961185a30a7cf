// sale_date_test.cpp - 2005年3月5日 becomes 2005-03-05; size queries answer 11.
#include <gtest/gtest.h>

#include "tests/support/field_case.h"
#include "tests/support/game_list.h"
#include "tests/support/japanese.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

using namespace jp;

// Builds a one-entry list whose IM1CRC element holds the date. The default Shift_JIS declaration
// leaves the markers unconverted.
std::string DateList(const std::string &date, const char *declaration = kSjisDeclaration) {
  return GameList({Game("12345678", {{"IM1CRC", date}})}, declaration);
}

// Empty parts are left out with their markers. An empty year still lets the month and day be
// appended.
std::string Date(const std::string &y, const std::string &m = "", const std::string &d = "") {
  std::string date = y.empty() ? "" : y + kYearSjis;
  if (!m.empty()) date += m + kMonthSjis;
  if (!d.empty()) date += d + kDaySjis;
  return date;
}

class SaleDate : public ::testing::TestWithParam<const char *> {
 protected:
  QuorvelFieldGetter get() const { return LoadPlugin(GetParam()).GetSaleDate; }
};

TEST_P(SaleDate, WorkedExamples) {
  struct Row {
    std::string value, written;
    int32_t result;
  };
  // For example, the early-month marker is kept as four bytes after "2005-03", giving 11.
  // "2005/03/05" has no marker, and a lone year marker leaves nothing, so both answer -768. The
  // era-name row expects nothing written.
  const Row rows[] = {
      {Date("2005", "3", "5"), "2005-03-05", 10},
      {Date("2005", "12", "25"), "2005-12-25", 10},
      {Date("2001", "1", "1"), "2001-01-01", 10},
      {Date("2005", "10", "1"), "2005-10-01", 10},
      {Date("2005", "3"), "2005-03", 7},
      {Date("2005", "12"), "2005-12", 7},
      {Date("2005"), "2005", 4},
      {std::string("3") + kMonthSjis + "5" + kDaySjis, "3-05", 4},
      {Date("2005", "3") + kJoujunSjis, std::string("2005-03") + kJoujunSjis, 11},
      {std::string(kHeiseiSjis) + Date("17", "3", "5"), "", -768},  // 12 bytes: too long
      {kYearSjis, "", -768},
      {"2005/03/05", "", -768},
      {"", "", -768},
  };
  for (const Row &row : rows) {
    const std::string list = DateList(row.value);
    ExpectText(get(), {"fetch " + row.written, list, "12345678", 0, 256, row.result, row.written});
    // Every row's size query answers 11 because the field exists, even rows whose fetch answers
    // -768.
    ExpectText(get(), {"size query " + row.written, list, "12345678", 0, 0, 11, ""});
  }
}

TEST_P(SaleDate, CutsLikeAnyText) {
  const std::string full = DateList(Date("2005", "3", "5"));
  // outSize 5 holds "2005" and the NUL, while outSize 1 holds only the NUL.
  ExpectText(get(), {"outSize 5", full, "12345678", 0, 5, 4, "2005"});
  ExpectText(get(), {"outSize 1", full, "12345678", 0, 1, 0, ""});
  // Fetched with the size the size query gave, an 11-byte date loses its last byte,
  // which leaves the lead byte of 旬 at the end.
  const std::string early = DateList(Date("2005", "3") + kJoujunSjis);
  ExpectText(get(), {"outSize 11", early, "12345678", 0, 11, 10, "2005-03\x8F\xE3\x8F"});
}

TEST_P(SaleDate, LookupFailuresPassThrough) {
  const std::string full = DateList(Date("2005", "3", "5"));
  ExpectText(get(), {"unknown crc, fetch", full, "0BADC0DE", 0, 64, -512, ""});
  // A size query passes lookup failures through instead of answering 11.
  ExpectText(get(), {"unknown crc, size query", full, "0BADC0DE", 0, 0, -512, ""});
  const std::string none = GameList({Game("12345678", {{"TITLE", "x"}})});
  ExpectText(get(), {"no date element, size query", none, "12345678", 0, 0, -513, ""});
}

TEST_P(SaleDate, MarkersAreMatchedInCodePage932) {
  const std::string utf8Date =
      std::string("2005") + kYearUtf8 + "3" + kMonthUtf8 + "5" + kDayUtf8;
  ExpectText(get(), {"converted list", DateList(utf8Date, kUtf8Declaration), "12345678", 0, 64, 10,
                     "2005-03-05"});
  // Under the Shift_JIS declaration the UTF-8 marker bytes stay unconverted, so no marker is
  // matched.
  ExpectText(get(), {"unconverted UTF-8 markers are not found", DateList(utf8Date), "12345678", 0,
                     64, -768, ""});
}

// Each test runs once for each deliverable name in kDeliverables.
INSTANTIATE_TEST_SUITE_P(Deliverables, SaleDate, ::testing::ValuesIn(kDeliverables));

}  // namespace
}  // namespace quorvel::test
