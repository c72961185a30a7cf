// lint_columns.h - what the host makes of one column's value, and whether that is a mistake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// A problem with one value: the rest of a diagnostic after `ELEMENT "value" `.
struct Finding {
  bool error = true;  // false: a warning
  std::string text;
};

// Each judge takes the value as the plug-in hands it to the column's getter: converted
// to code page 932 and with its entities decoded. An empty value is left alone by all
// but the country: the host shows an empty cell for it, which is what an empty element
// says. The country reads it as code 0.

// Sale date (IM1CRC): a 4-digit year with 年, optionally a month 1-12 with 月, optionally
// a day 1-31 with 日, all in ASCII digits; anything else shows wrongly or not at all.
std::optional<Finding> JudgeSaleDate(const std::string &cp932);

// Country (LOCATION): a code 0-25, read as the host reads it (white space, a sign and
// the leading digits; whatever follows is dropped).
std::optional<Finding> JudgeCountry(const std::string &cp932);

// Year (SAVETYPE): a number from 1850 to 2060, read the same way.
std::optional<Finding> JudgeYear(const std::string &cp932);

// Release number (RELEASENUMBER): its first character must be a letter or a digit as
// the host's run time sees it; one that starts with a letter reads as 0, by design.
std::optional<Finding> JudgeReleaseNumber(const std::string &cp932);

// What the host shows for a sale date: the rewritten date as its 11-byte buffer holds
// it, or nothing when the plug-in answers NoValue.
std::optional<std::string> ShownSaleDate(const std::string &cp932);

// The host's reading of a number: leading white space, one sign, the digits up to the
// first other byte; saturated at the 32-bit limits. *digits tells whether there were
// any, *rest where the number ended.
int32_t LeadingNumber(std::string_view text, bool *digits, size_t *rest);

}  // namespace quorvel::probe::lint
