// lint_columns.cpp - the reshaping columns' rules, seen from the list maintainer's side.
#include "lint/lint_columns.h"

#include <array>

#include "text/cp932_to_utf8.h"
#include "platform/char_class.h"

namespace quorvel::probe::lint {
namespace {

// The markers in code page 932, as the plug-in matches them: byte pairs.
constexpr std::string_view kYear = "\x94\x4E", kMonth = "\x8C\x8E", kDay = "\x93\xFA";
// The scratch buffer of the reshaping getters holds 254 bytes of a value.
constexpr size_t kScratchBytes = 254;
// The host asks for a date's size and is told 11: ten bytes and the NUL reach it.
constexpr size_t kShownDateBytes = 10;

constexpr std::array<const char *, 26> kCountries = {
    "(E)",  "(U)",      "(G)",    "(C)",    "(S)",      "(F)",    "(I)",         "(J)",
    "(NL)", "(UK)",     "Denmark", "(FN)",  "Norway",   "Poland", "Portugal",    "(SW)",
    "(EU)", "(EUJ)",    "(UJ)",   "(A)",    "(K)",      "Brazil", "South Korea", "Europe Brazil",
    "Europe USA Brazil", "USA Brazil"};

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Cut(const std::string &value) {
  return value.size() > kScratchBytes ? value.substr(0, kScratchBytes) : value;
}

// Left to right, going on after each replacement, as the plug-in's ReplaceAll does.
void ReplaceAll(std::string &text, std::string_view pattern, std::string_view replacement) {
  for (size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, at + replacement.size())) {
    text.replace(at, pattern.size(), replacement);
  }
}

// Up to `most` ASCII digits at text[*pos] forming a number from low to high.
bool TakeNumber(const std::string &text, size_t *pos, size_t fewest, size_t most, int low,
                int high) {
  size_t end = *pos;
  int value = 0;
  while (end < text.size() && end - *pos < most && IsDigit(text[end])) value = value * 10 + (text[end++] - '0');
  if (end - *pos < fewest || (end < text.size() && IsDigit(text[end]))) return false;
  if (value < low || value > high) return false;
  *pos = end;
  return true;
}

bool TakeMarker(const std::string &text, size_t *pos, std::string_view marker) {
  if (text.compare(*pos, marker.size(), marker) != 0) return false;
  *pos += marker.size();
  return true;
}

bool IsWellFormedDate(const std::string &text) {
  size_t pos = 0;
  if (!TakeNumber(text, &pos, 4, 4, 0, 9999) || !TakeMarker(text, &pos, kYear)) return false;
  if (pos == text.size()) return true;
  if (!TakeNumber(text, &pos, 1, 2, 1, 12) || !TakeMarker(text, &pos, kMonth)) return false;
  if (pos == text.size()) return true;
  if (!TakeNumber(text, &pos, 1, 2, 1, 31) || !TakeMarker(text, &pos, kDay)) return false;
  return pos == text.size();
}

std::string Shown(const std::string &cp932) { return "\"" + Cp932ToUtf8(cp932) + "\""; }

// A number column: its number, or why it has none.
struct NumberReading {
  bool digits = false;
  int32_t value = 0;
  std::string trailing;  // what the host drops after the number, white space excepted
};

NumberReading ReadNumber(const std::string &text) {
  NumberReading reading;
  size_t rest = 0;
  reading.value = LeadingNumber(text, &reading.digits, &rest);
  size_t end = text.size();
  while (end > rest && IsSpace(text[end - 1])) --end;
  if (reading.digits && end > rest) reading.trailing = text.substr(rest, end - rest);
  return reading;
}

}  // namespace

int32_t LeadingNumber(std::string_view text, bool *digits, size_t *rest) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  const size_t first = i;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (value <= INT32_MAX) value = value * 10 + (text[i] - '0');
  }
  *digits = i > first;
  *rest = *digits ? i : 0;
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

std::optional<std::string> ShownSaleDate(const std::string &value) {
  std::string date = Cut(value);
  if (date.find(kDay) != std::string::npos) {
    ReplaceAll(date, kYear, "-");
    ReplaceAll(date, kMonth, "--");
    ReplaceAll(date, kDay, "-*");
  } else if (date.find(kMonth) != std::string::npos) {
    ReplaceAll(date, kYear, "-");
    ReplaceAll(date, kMonth, "-*");
  } else if (date.find(kYear) != std::string::npos) {
    ReplaceAll(date, kYear, "");
  } else {
    return std::nullopt;
  }
  for (char digit = '1'; digit <= '9'; ++digit) {
    ReplaceAll(date, std::string{'-', digit, '-'}, std::string{'-', '0', digit, '-'});
  }
  ReplaceAll(date, "--", "-");
  ReplaceAll(date, "-*", "");
  if (date.empty() || date.size() > 11) return std::nullopt;
  return date.substr(0, kShownDateBytes);
}

std::optional<Finding> JudgeSaleDate(const std::string &value) {
  if (value.empty() || IsWellFormedDate(Cut(value))) return std::nullopt;
  const std::optional<std::string> shown = ShownSaleDate(value);
  Finding finding;
  finding.text = shown ? "shows as the sale date " + Shown(*shown) : std::string("shows no sale date (NoValue)");
  finding.text +=
      "; expected a 4-digit year with \xE5\xB9\xB4, optionally a month 1-12 with \xE6\x9C\x88 "
      "and a day 1-31 with \xE6\x97\xA5 (2005\xE5\xB9\xB4" "3\xE6\x9C\x88" "5\xE6\x97\xA5)";
  return finding;
}

std::optional<Finding> JudgeCountry(const std::string &value) {
  const NumberReading reading = ReadNumber(Cut(value));
  const bool known = reading.value >= 0 && reading.value <= 25;
  const std::string shows = known ? std::string("shows the country ") + kCountries[reading.value]
                                  : std::string("shows no country (NoValue)");
  const char *expected = "; expected a location code from 0 to 25";
  if (value.empty()) return Finding{true, "is empty: the host reads code 0 and " + shows + expected};
  if (!reading.digits) {
    return Finding{true, "is not a number: the host reads code 0 and " + shows + expected};
  }
  if (!known) {
    return Finding{true, "is code " + std::to_string(reading.value) + ", outside the table: " +
                             shows + expected};
  }
  if (!reading.trailing.empty()) {
    return Finding{false, "is read as code " + std::to_string(reading.value) + ", shown as " +
                              kCountries[reading.value] + "; the host drops " +
                              Shown(reading.trailing) + "; write the code alone"};
  }
  return std::nullopt;
}

std::optional<Finding> JudgeYear(const std::string &value) {
  if (value.empty()) return std::nullopt;
  const NumberReading reading = ReadNumber(Cut(value));
  const char *expected = "; expected a year from 1850 to 2060";
  if (!reading.digits) return Finding{true, std::string("is not a number: shows BadValue") + expected};
  if (reading.value < 1850 || reading.value > 2060) {
    return Finding{true, "is read as " + std::to_string(reading.value) +
                             ", outside 1850-2060: shows BadValue" + expected};
  }
  if (!reading.trailing.empty()) {
    return Finding{false, "is read as " + std::to_string(reading.value) + "; the host drops " +
                              Shown(reading.trailing) + "; write the year alone"};
  }
  return std::nullopt;
}

std::optional<Finding> JudgeReleaseNumber(const std::string &value) {
  if (value.empty() || platform::StartsWithLetterOrDigitPortable(value.c_str())) return std::nullopt;
  // The first character as the list writes it: one byte, or a double-byte character.
  const auto lead = static_cast<unsigned char>(value[0]);
  const bool pair = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && value.size() > 1;
  return Finding{true, "starts with " + Shown(value.substr(0, pair ? 2 : 1)) +
                           ", neither a letter nor a digit: shows BadValue; expected a number "
                           "(0123) or a text that starts with a letter or a digit"};
}

}  // namespace quorvel::probe::lint
