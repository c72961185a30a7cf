// checks_date.cpp - a sale date rewritten as the plug-in reads it.
#include "lint/checks_date.h"

#include <regex>
#include <string>
#include <vector>

namespace quorvel::probe::lint {

std::optional<std::string> SuggestDate(std::string_view utf8, DateFixes *fixes) {
  if (utf8.size() > 120) return std::nullopt;  // no date is that long
  std::string text;
  // Full-width digits (U+FF10-FF19, EF BC 90-99) as ASCII.
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (i + 2 < utf8.size() && utf8[i] == '\xEF' && utf8[i + 1] == '\xBC' &&
        static_cast<unsigned char>(utf8[i + 2]) >= 0x90 && static_cast<unsigned char>(utf8[i + 2]) <= 0x99) {
      text += static_cast<char>('0' + (static_cast<unsigned char>(utf8[i + 2]) - 0x90));
      fixes->fullWidth = true;
      i += 2;
    } else {
      text += utf8[i];
    }
  }
  // A weekday: (金), （金）, 金曜日, 金曜.
  static const std::regex weekday("(\\(|（)?(日|月|火|水|木|金|土)(曜日|曜)(\\)|）)?|(\\(|（)(日|月|火|水|木|金|土)(\\)|）)");
  const std::string withoutWeekday = std::regex_replace(text, weekday, "");
  if (withoutWeekday != text) fixes->weekday = true;
  text = withoutWeekday;
  // A Japanese era: 平成9年 is 1997年.
  static const std::regex era("^\\s*(明治|大正|昭和|平成|令和)(元|[0-9]{1,2})年");
  std::smatch match;
  if (std::regex_search(text, match, era)) {
    const std::string name = match[1];
    const int base = name == "明治" ? 1867 : name == "大正" ? 1911 : name == "昭和" ? 1925 : name == "平成" ? 1988 : 2018;
    const int year = base + (match[2] == "元" ? 1 : std::stoi(match[2]));
    text = std::to_string(year) + "年" + match.suffix().str();
    fixes->era = true;
  }
  // The numbers, between separators people write: / - . 年 月 日 and spaces.
  static const std::regex form("^\\s*([0-9]{4})(?:\\s*(?:/|-|\\.|年|／|－)\\s*([0-9]{1,2})(?:\\s*(?:/|-|\\.|月|／|－)\\s*([0-9]{1,2}))?)?\\s*(?:日|月|年)?\\s*$");
  if (!std::regex_match(text, match, form)) return std::nullopt;
  const int year = std::stoi(match[1]);
  if (year < 1850 || year > 2099) return std::nullopt;
  std::string date = std::to_string(year) + "年";
  if (match[2].matched) {
    const int month = std::stoi(match[2]);
    if (month < 1 || month > 12) return std::nullopt;
    date += std::to_string(month) + "月";
    if (match[3].matched) {
      const int day = std::stoi(match[3]);
      if (day < 1 || day > 31) return std::nullopt;
      date += std::to_string(day) + "日";
    }
  }
  return date;
}

}  // namespace quorvel::probe::lint
