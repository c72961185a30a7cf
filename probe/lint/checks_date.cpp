// checks_date.cpp - a sale date rewritten as the plug-in reads it.
//
// What the date means comes from the reading below the checks (lint/readings_values.h), so that the
// form the doctor suggests is the one --fix puts in the list; here only what that changed
// is told apart, for the message's hints.
#include "lint/checks_date.h"

#include "lint/readings_values.h"

namespace quorvel::probe::lint {
namespace {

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
