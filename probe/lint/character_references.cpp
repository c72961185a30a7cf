// character_references.cpp - numeric references and the common HTML entity names.
#include "lint/character_references.h"

#include <cstdint>
#include <utility>

namespace quorvel::probe::lint {
namespace {

// The names met in pasted text; an unknown name gets the general advice.
constexpr std::pair<std::string_view, char32_t> kNamed[] = {
    {"nbsp", 0x00A0},  {"hellip", 0x2026}, {"copy", 0x00A9},   {"reg", 0x00AE},    {"trade", 0x2122},
    {"mdash", 0x2014}, {"ndash", 0x2013},  {"laquo", 0x00AB},  {"raquo", 0x00BB},  {"lsquo", 0x2018},
    {"rsquo", 0x2019}, {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"times", 0x00D7},  {"divide", 0x00F7},
    {"yen", 0x00A5},   {"middot", 0x00B7}, {"deg", 0x00B0},    {"plusmn", 0x00B1}, {"sect", 0x00A7},
    {"para", 0x00B6},  {"bull", 0x2022},   {"rarr", 0x2192},   {"larr", 0x2190},   {"uarr", 0x2191},
    {"darr", 0x2193},  {"hearts", 0x2665}, {"star", 0x2606},   {"eacute", 0x00E9}, {"zwsp", 0x200B},
    {"ensp", 0x2002},  {"emsp", 0x2003},   {"thinsp", 0x2009}, {"shy", 0x00AD},    {"frac12", 0x00BD},
};

}  // namespace

std::optional<Reference> ReferencedCharacter(std::string_view written) {
  if (written.size() < 3 || written.front() != '&' || written.back() != ';') return std::nullopt;
  const std::string_view body = written.substr(1, written.size() - 2);
  if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return std::nullopt;
      value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
      if (value > 0x10FFFF) return std::nullopt;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return Reference{value, true};
  }
  for (const auto &[name, cp] : kNamed) {
    if (body == name) return Reference{cp, false};
  }
  return std::nullopt;
}

}  // namespace quorvel::probe::lint
