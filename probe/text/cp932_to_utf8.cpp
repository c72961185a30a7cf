// cp932_to_utf8.cpp - code page 932 read as Windows reads it: the table's round-trip pairs
// inverted, and the NEC and IBM duplicates read as their twins.
#include "text/cp932_to_utf8.h"

#include <cstdint>
#include <vector>

#include "platform/cp932.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace quorvel::probe {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kNone = 0xFFFF;  // U+FFFF is never a code-page-932 character

// Indexed by the byte (below 0x100) or by lead << 8 | trail: the unit those bytes stand
// for, or kNone. Made once from the tables: every unit that round-trips, then the codes
// Windows reads as their twin's character though it writes only the twin.
const std::vector<char16_t> &Inverse() {
  static const std::vector<char16_t> inverse = [] {
    std::vector<char16_t> table(0x10000, kNone);
    for (char32_t unit = 0; unit < 0x10000; ++unit) {
      const auto u = static_cast<char16_t>(unit);
      if (!platform::Cp932RoundTrips(u)) continue;
      char16_t &slot = table[platform::Cp932FromUnit(u)];
      if (slot == kNone) slot = u;  // first unit wins should the table ever pair two
    }
    for (std::uint32_t code = 0x8100; code < 0x10000; ++code) {
      const std::uint16_t twin = platform::Cp932TwinOf(static_cast<std::uint16_t>(code));
      if (twin != 0 && table[code] == kNone) table[code] = table[twin];
    }
    return table;
  }();
  return inverse;
}

}  // namespace

char32_t CodePointAt(std::string_view text, size_t i, size_t *length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  *length = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (*length == 0 || i + *length > text.size()) {
    *length = 1;
    return kReplacement;
  }
  char32_t cp = *length == 1 ? lead : lead & (0x7F >> *length);
  for (size_t k = 1; k < *length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return cp;
}

void AppendUtf8(std::string &out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Cp932ToUtf8(std::string_view bytes) {
  const std::vector<char16_t> &inverse = Inverse();
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (inverse[byte] != kNone) {
      AppendUtf8(out, inverse[byte]);
      continue;
    }
    if (i + 1 < bytes.size()) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      const char16_t unit = inverse[(byte << 8) | trail];
      // A pair's code is at least 0x8100, so it never collides with a single byte.
      if (unit != kNone && byte >= 0x81) {
        AppendUtf8(out, unit);
        ++i;
        continue;
      }
    }
    AppendUtf8(out, kReplacement);
  }
  return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    char32_t cp = 0, minimum = 0;
    if (lead < 0x80) { length = 1; cp = lead; }
    else if (lead >= 0xC2 && lead <= 0xDF) { length = 2; cp = lead & 0x1F; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; cp = lead & 0x0F; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; cp = lead & 0x07; minimum = 0x10000; }
    bool valid = length > 0 && i + length <= bytes.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    valid = valid && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!valid) {
      AppendUtf8(out, kReplacement);
      ++i;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

std::string SystemTextToUtf8(std::string_view text) {
#if defined(_WIN32)
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return SanitizeUtf8(text);
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), units);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data(), bytes, nullptr, nullptr);
  return out;
#else
  return SanitizeUtf8(text);
#endif
}

}  // namespace quorvel::probe
