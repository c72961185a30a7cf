// checks_numbers.cpp - numbers and prices: a price written as a number in a form the numeric price column cannot read.
#include "lint/checks_numbers.h"

#include <cctype>

#include "lint/lint_text.h"

namespace quorvel::probe::lint {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// A price meant as a number but written with full-width digits or separators: made only
// of digits (either width), separators, 円, yen signs and spaces, with at least one
// full-width digit or separator. ￥3,980 and 1,980円(税込) are text on purpose.
bool FullWidthNumber(std::string_view cp932) {
  bool fullWidth = false, digit = false;
  for (size_t i = 0; i < cp932.size();) {
    const size_t length = Cp932CharLength(cp932, i);
    const std::string_view c = cp932.substr(i, length);
    i += length;
    if (length == 1) {
      if (IsDigit(c[0])) digit = true;
      else if (c[0] != ',' && c[0] != '.' && c[0] != ' ') return false;
      continue;
    }
    const auto lead = static_cast<unsigned char>(c[0]), trail = static_cast<unsigned char>(c[1]);
    if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) {  // ０-９
      digit = fullWidth = true;
    } else if (lead == 0x81 && (trail == 0x43 || trail == 0x41 || trail == 0x44)) {  // ，、．
      fullWidth = true;
    } else if (!(lead == 0x89 && trail == 0x7E) && !(lead == 0x81 && trail == 0x8F) &&
               !(lead == 0x81 && trail == 0x40)) {  // 円 ￥ and the ideographic space
      return false;
    }
  }
  return digit && fullWidth;
}

// A price meant as a number but with white space inside it: ASCII digits, commas, 円 and
// spaces only, with a space between two of the others ("1,980 円", "1 980円").
bool SpacedNumber(std::string_view cp932) {
  const std::string_view inner = Trim(cp932);
  bool digit = false, space = false;
  for (size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (IsDigit(c)) digit = true;
    else if (c == ' ' || c == '\t') space = true;
    else if (c == ',') continue;
    else if (inner.substr(i, 2) == "\x89\x7E") ++i;  // 円
    else return false;
  }
  return digit && space;
}

}  // namespace quorvel::probe::lint
