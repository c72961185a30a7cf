// sale_date.cpp - GetSaleDate: 2005年3月5日 becomes 2005-03-05.
//
// The rewrite is a fixed sequence of left-to-right replacements. Its order is what makes
// it work: the month marker becomes a doubled hyphen so that a one-digit month and a
// one-digit day next to it ("-1--1-*") each get their own pair of hyphens and their
// zero, because a replacement never rescans the text it has just put in.
#include "plugin/export.h"
#include "plugin/export_guard.h"

#include "getters/field_tags.h"
#include "getters/scratch_field.h"
#include "lookup/extract_field.h"
#include "lookup/replace_all.h"
#include "plugin/copy_out_result.h"

namespace {

constexpr std::string_view kYearMark = "\x94\x4E";   // 年
constexpr std::string_view kMonthMark = "\x8C\x8E";  // 月
constexpr std::string_view kDayMark = "\x93\xFA";    // 日

// The answer to every size query for an entry that has the element: the size of a full
// date such as 2005-03-05 with its NUL. Hosts size their buffer by it.
constexpr int32_t kSizeQueryAnswer = 11;
constexpr size_t kLongestDate = 11;

// Rewrites the markers in place; false when the value holds none of them.
bool RewriteDate(std::string &date) {
  using quorvel::ReplaceAll;
  const auto has = [&](std::string_view mark) { return date.find(mark) != std::string::npos; };
  if (has(kDayMark)) {
    ReplaceAll(date, kYearMark, "-");
    ReplaceAll(date, kMonthMark, "--");
    ReplaceAll(date, kDayMark, "-*");
  } else if (has(kMonthMark)) {
    ReplaceAll(date, kYearMark, "-");
    ReplaceAll(date, kMonthMark, "-*");
  } else if (has(kYearMark)) {
    ReplaceAll(date, kYearMark, "");
  } else {
    return false;
  }
  static constexpr std::string_view kOneDigit[][2] = {
      {"-1-", "-01-"}, {"-2-", "-02-"}, {"-3-", "-03-"}, {"-4-", "-04-"}, {"-5-", "-05-"},
      {"-6-", "-06-"}, {"-7-", "-07-"}, {"-8-", "-08-"}, {"-9-", "-09-"}};
  for (const auto &step : kOneDigit) ReplaceAll(date, step[0], step[1]);
  ReplaceAll(date, "--", "-");
  ReplaceAll(date, "-*", "");
  return true;
}

}  // namespace

QUORVEL_EXPORT GetSaleDate(const char *listText, const char *crc, int32_t crcKind, char **out,
                           int32_t outSize) {
  return quorvel::GuardExport([&]() -> int32_t {
    if (quorvel::IsSizeQuery(out, outSize)) {
      const int32_t code = quorvel::ExtractField(listText, crc, crcKind, out, 0, quorvel::tags::kSaleDate,
                                                 quorvel::tags::kKey, quorvel::tags::kEntry);
      return code < 0 ? code : kSizeQueryAnswer;
    }
    quorvel::ScratchField field =
        quorvel::ReadScratchField(listText, crc, crcKind, quorvel::tags::kSaleDate);
    if (field.code < 0) return field.code;
    if (!RewriteDate(field.text)) return QUORVEL_NO_VALUE;
    if (field.text.empty() || field.text.size() > kLongestDate) return QUORVEL_NO_VALUE;
    return quorvel::CopyOutResult(field.text, out, outSize);
  });
}
