// hex.h - bytes as hex, for failure messages about encodings.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quorvel::test {

inline std::string Hex(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X ", byte);
    text += digits;
  }
  if (!text.empty()) text.pop_back();
  return "[" + text + "]";
}

}  // namespace quorvel::test
