// checks_date.cpp - a sale date rewritten as the plug-in reads it.
//
// What the date means comes from the reading below the checks (lint/readings_values.h), so that the
// form the doctor suggests is the one --fix puts in the list; here only what that changed
// is told apart, for the message's hints.
#include "lint/checks_date.h"

#include "lint/readings_values.h"

namespace quorvel::probe::lint {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kYearMark = "\x94\x4E", kMonthMark = "\x8C\x8E", kDayMark = "\x93\xFA";


bool TakeNumber(std::string_view text, size_t *pos, size_t fewest, size_t most, int low, int high, int *value) {
  size_t end = *pos;
  int number = 0;
  while (end < text.size() && end - *pos < most && IsDigit(text[end])) number = number * 10 + (text[end++] - '0');
  if (end - *pos < fewest || (end < text.size() && IsDigit(text[end]))) return false;
  if (number < low || number > high) return false;
  *value = number;
  *pos = end;
  return true;
}

bool TakeMarker(std::string_view text, size_t *pos, std::string_view marker) {
  if (text.substr(*pos, marker.size()) != marker) return false;
  *pos += marker.size();
  return true;
}


bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Full-width digits: U+FF10 to U+FF19, EF BC 90 to EF BC 99.
bool HoldsFullWidthDigit(std::string_view text) {
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '\xEF' && text[i + 1] == '\xBC' && static_cast<unsigned char>(text[i + 2]) >= 0x90 &&
        static_cast<unsigned char>(text[i + 2]) <= 0x99) {
      return true;
    }
  }
  return false;
}

bool HoldsEra(std::string_view text) {
  for (std::string_view era : {"明治", "大正", "昭和", "平成", "令和"}) {
    if (Holds(text, era)) return true;
  }
  return false;
}

// 金曜日, 金曜, (金), （金）.
bool HoldsWeekday(std::string_view text) {
  if (Holds(text, "曜")) return true;
  for (std::string_view day : {"日", "月", "火", "水", "木", "金", "土"}) {
    for (const auto &[open, close] : {std::pair<std::string_view, std::string_view>{"(", ")"}, {"（", "）"}}) {
      if (Holds(text, std::string(open) + std::string(day) + std::string(close))) return true;
    }
  }
  return false;
}

}  // namespace

// YYYY年, YYYY年M月 or YYYY年M月D日 in ASCII digits, month 1-12, day 1-31.
std::optional<WrittenDate> ParseDate(std::string_view text) {
  WrittenDate date;
  size_t pos = 0;
  if (!TakeNumber(text, &pos, 4, 4, 0, 9999, &date.year) || !TakeMarker(text, &pos, kYearMark)) return std::nullopt;
  if (pos == text.size()) return date;
  if (!TakeNumber(text, &pos, 1, 2, 1, 12, &date.month) || !TakeMarker(text, &pos, kMonthMark)) return std::nullopt;
  if (pos == text.size()) return date;
  if (!TakeNumber(text, &pos, 1, 2, 1, 31, &date.day) || !TakeMarker(text, &pos, kDayMark)) return std::nullopt;
  if (pos != text.size()) return std::nullopt;
  return date;
}

std::string Canonical(const WrittenDate &date) {
  char text[16];
  if (date.day != 0) std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  else if (date.month != 0) std::snprintf(text, sizeof text, "%04d-%02d", date.year, date.month);
  else std::snprintf(text, sizeof text, "%04d", date.year);
  return text;
}

bool OnTheCalendar(const WrittenDate &date) {
  if (date.day == 0) return true;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  if (date.month == 2 && date.day == 29) return leap;
  return date.day <= kDays[date.month - 1];
}

std::optional<std::string> SuggestDate(std::string_view utf8, DateFixes *fixes) {
  if (utf8.size() > 120) return std::nullopt;  // no date is that long
  std::optional<std::string> meant = MeantDate(utf8);
  if (!meant) return std::nullopt;
  fixes->fullWidth = HoldsFullWidthDigit(utf8);
  fixes->era = HoldsEra(utf8);
  fixes->weekday = HoldsWeekday(utf8);
  return meant;
}

}  // namespace quorvel::probe::lint
