// long_values.h - what the doctor needs of a value of megabytes, without a copy of it.
//
// Memory is bounded by the largest entry: a value of hundreds of MB is read in the list's
// buffer and must not be converted whole (its code-page-932 copy and the cell made of it
// would double or triple the peak). What each column's checks read of it decides what
// stands in for the converted value.
#pragma once

#include <cstddef>
#include <string_view>

#include "lint/cell_view.h"
#include "lint/entry_reader.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe::lint {

// The reshaping columns (sale date, country, image number, year, the numeric price) see
// only the first 254 bytes of the converted value: this much of the value's start gives
// them all, whatever entities and characters it holds (at most 6 bytes of the list per
// byte handed over), and a character cut at its end changes nothing before it.
inline constexpr size_t kScratchSourceBytes = size_t{64} << 10;

// Whether a price could be read as a number written with full-width digits or spaces
// (the only price checks that read the whole value): nothing but ASCII digits, separators
// and white space, full-width digits and separators, 円, ￥, the ideographic space, and
// Latin-1 characters (some become ASCII digits in code page 932). A value with any other
// character is no number, and needs no full copy to say so.
inline bool MayBeNumber(std::string_view raw, bool utf8) {
  for (size_t i = 0; i < raw.size();) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c < 0x80) {
      if (!((c >= '0' && c <= '9') || c == ',' || c == '.' || c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
        return false;
      }
      ++i;
      continue;
    }
    if (utf8) {
      size_t length = 0;
      const char32_t cp = CodePointAt(raw, i, &length);
      const bool allowed = (cp >= 0x80 && cp <= 0xFF) || (cp >= 0xFF10 && cp <= 0xFF19) || cp == 0xFF0C ||
                           cp == 0x3001 || cp == 0xFF0E || cp == 0x5186 || cp == 0xFFE5 || cp == 0x3000;
      if (!allowed) return false;
      i += length == 0 ? 1 : length;
      continue;
    }
    if (i + 1 >= raw.size()) return false;
    const unsigned char trail = static_cast<unsigned char>(raw[i + 1]);
    const bool allowed = (c == 0x82 && trail >= 0x4F && trail <= 0x58) ||
                         (c == 0x81 && (trail == 0x43 || trail == 0x41 || trail == 0x44 || trail == 0x8F || trail == 0x40)) ||
                         (c == 0x89 && trail == 0x7E);
    if (!allowed) return false;
    i += 2;
  }
  return true;
}

// Longer than this, a value is not converted whole.
inline constexpr size_t kLongValue = size_t{1} << 20;

// For a long value: what the host would be handed at its start and its end, with a line
// break between where the value holds one. The text columns' checks read only that of it
// (its ends, and whether it breaks a line), and a message quotes only its start.
inline std::string SameEndsAndBreaks(std::string_view raw, bool utf8) {
  constexpr size_t kEnd = 64;  // whole characters and entities at both ends
  std::string stand = DeliveredValue(raw.substr(0, kEnd), utf8);
  if (raw.find_first_of("\r\n") != std::string_view::npos) stand += '\n';
  return stand + DeliveredValue(raw.substr(raw.size() - kEnd), utf8);
}

// The converted value of a column as its checks and its cell need it: whole where it is
// short or may be a number; for a long one, the start the reshaping columns read, or
// the text columns' stand-in.
inline std::string DeliveredForChecks(size_t column, std::string_view raw, bool utf8) {
  if (raw.size() <= kLongValue || (column == kIm2Crc && MayBeNumber(raw, utf8))) return DeliveredValue(raw, utf8);
  if (column > kIm2Crc) return DeliveredValue(raw.substr(0, kScratchSourceBytes), utf8);
  return SameEndsAndBreaks(raw, utf8);
}

}  // namespace quorvel::probe::lint
