// full_width_digits.h - a number typed in full-width digits (７, １９９８), which no
// column reads as a number, in the ASCII digits meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// The value (code page 932) with its full-width digits as ASCII, where it begins with one;
// nothing otherwise.
inline std::optional<std::string> FullWidthDigitsAsAscii(std::string_view cp932) {
  auto digitAt = [&](size_t i) {  // ０-９ are 82 4F-58
    return i + 1 < cp932.size() && cp932[i] == '\x82' && static_cast<unsigned char>(cp932[i + 1]) >= 0x4F &&
           static_cast<unsigned char>(cp932[i + 1]) <= 0x58;
  };
  if (!digitAt(0)) return std::nullopt;
  std::string ascii;
  size_t i = 0;
  for (; digitAt(i); i += 2) ascii += static_cast<char>('0' + (static_cast<unsigned char>(cp932[i + 1]) - 0x4F));
  ascii += cp932.substr(i);
  return ascii;
}

}  // namespace quorvel::probe::lint
