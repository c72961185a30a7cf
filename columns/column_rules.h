// column_rules.h - what each reshaping column makes of its element's text.
//
// Pure functions from the value the lookup delivers (converted to code page 932, its
// entities decoded) to the column's answer: no lookup, no I/O, no allocation beyond the
// answer. The getters are lookup + one of these + the copy to the host; the list doctor
// calls the same functions to say what the host will show, so the two cannot drift.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::columns {

// A reshaping getter reads its element through a 1024-byte scratch block of which it
// tells the lookup 255 bytes: 254 bytes of the value and a NUL. The rules below see the
// value after that cut.
constexpr size_t kScratchValueBytes = 254;
std::string_view ScratchCut(std::string_view value);

// The number at the start of a text as atoi reads it: leading white space (space, tab,
// LF, VT, FF, CR), one optional sign, then decimal digits up to the first other byte.
struct LeadingNumber {
  int32_t value = 0;   // 0 without digits; a run too long for 32 bits saturates
  bool digits = false; // whether any digit was read
  size_t end = 0;      // where the number ended (0 without digits)
};
LeadingNumber ReadLeadingNumber(std::string_view text);
inline int32_t LeadingInteger(std::string_view text) { return ReadLeadingNumber(text).value; }

// Sale date (IM1CRC): 2005年3月5日 -> 2005-03-05, 2005年3月 -> 2005-03, 2005年 -> 2005.
// Nothing (the getter answers NoValue) for a value without the markers, or one that
// rewrites to nothing or to more than 11 bytes.
// The value is taken by value: the rewrite works on it in place.
std::optional<std::string> SaleDateText(std::string value);
// Every size query for an entry with the element is answered with the size of a full
// date and its NUL; hosts size their buffer by it.
constexpr int32_t kSaleDateSizeAnswer = 11;

// Country (LOCATION): the location code's text, "(E)" to "USA Brazil"; nothing (NoValue)
// for a code outside 0 to 25.
std::optional<std::string_view> CountryText(std::string_view value);
// The text of one code 0-25, for messages; empty outside the table.
std::string_view LocationText(int32_t code);

// Price of Quorvel_PriceNumeric (IM2CRC): every "," and "円" removed, bytewise; nothing
// (NoValue) when that leaves nothing.
std::optional<std::string> NumericPriceText(std::string value);

// Image number (RELEASENUMBER): judged by its first character, which the platform
// classifies (the host's run time and IsCharAlphaNumericW on Windows; their table
// elsewhere): a letter or a digit gives the leading number (0 for a letter), anything
// else NoValue for an empty text and BadValue otherwise.
int32_t ReleaseNumberResult(std::string_view value, bool firstIsLetterOrDigit);

// Year (SAVETYPE): the leading number if it lies from 1850 to 2060, NoValue for an
// empty text, BadValue otherwise.
constexpr int32_t kFirstYear = 1850, kLastYear = 2060;
int32_t YearResult(std::string_view value);

}  // namespace quorvel::columns
