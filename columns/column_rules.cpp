// column_rules.cpp - the reshaping columns' rules.
#include "columns/column_rules.h"

#include <limits>

#include "lookup/replace_all.h"
#include "quorvel.h"

namespace quorvel::columns {
namespace {

constexpr std::string_view kYearMark = "\x94\x4E";   // 年
constexpr std::string_view kMonthMark = "\x8C\x8E";  // 月
constexpr std::string_view kDayMark = "\x93\xFA";    // 日
constexpr std::string_view kYen = "\x89\x7E";        // 円
constexpr size_t kLongestDate = 11;

// Indexed by the location code; the lists use 0 to 25.
constexpr std::string_view kLocationTexts[] = {
    "(E)",  "(U)",  "(G)",     "(C)",    "(S)",    "(F)",      "(I)",  "(J)",  "(NL)",
    "(UK)", "Denmark", "(FN)", "Norway", "Poland", "Portugal", "(SW)", "(EU)", "(EUJ)",
    "(UJ)", "(A)",  "(K)",     "Brazil", "South Korea", "Europe Brazil", "Europe USA Brazil",
    "USA Brazil"};
static_assert(sizeof(kLocationTexts) / sizeof(kLocationTexts[0]) == 26);

bool IsAtoiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The rewrite is a fixed sequence of left-to-right replacements. Its order is what makes
// it work: the month marker becomes a doubled hyphen so that a one-digit month and a
// one-digit day next to it ("-1--1-*") each get their own pair of hyphens and their
// zero, because a replacement never rescans the text it has just put in.
bool RewriteDate(std::string &date) {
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

std::string_view ScratchCut(std::string_view value) { return value.substr(0, kScratchValueBytes); }

LeadingNumber ReadLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsAtoiSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t magnitude = 0;
  const int64_t cap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  const size_t first = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > cap) magnitude = cap;
  }
  LeadingNumber number;
  number.digits = i > first;
  number.end = number.digits ? i : 0;
  if (negative) {
    number.value = static_cast<int32_t>(-magnitude);
  } else {
    number.value = magnitude > std::numeric_limits<int32_t>::max()
                       ? std::numeric_limits<int32_t>::max()
                       : static_cast<int32_t>(magnitude);
  }
  return number;
}

std::optional<std::string> SaleDateText(std::string date) {
  if (!RewriteDate(date)) return std::nullopt;
  if (date.empty() || date.size() > kLongestDate) return std::nullopt;
  return date;
}

std::string_view LocationText(int32_t code) {
  return (code < 0 || code > 25) ? std::string_view() : kLocationTexts[code];
}

std::optional<std::string_view> CountryText(std::string_view value) {
  const std::string_view text = LocationText(LeadingInteger(value));
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> NumericPriceText(std::string price) {
  ReplaceAll(price, ",", "");
  ReplaceAll(price, kYen, "");
  if (price.empty()) return std::nullopt;
  return price;
}

int32_t ReleaseNumberResult(std::string_view value, bool firstIsLetterOrDigit) {
  // A release number that starts with a letter reads as 0, one that starts with a sign
  // or a bracket is refused.
  if (firstIsLetterOrDigit) return LeadingInteger(value);
  return value.empty() ? QUORVEL_NO_VALUE : QUORVEL_BAD_VALUE;
}

int32_t YearResult(std::string_view value) {
  if (value.empty()) return QUORVEL_NO_VALUE;
  const int32_t year = LeadingInteger(value);
  return (year >= kFirstYear && year <= kLastYear) ? year : QUORVEL_BAD_VALUE;
}

}  // namespace quorvel::columns
