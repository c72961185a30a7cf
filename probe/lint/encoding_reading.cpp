// encoding_reading.cpp - the plausibility of a value's two readings.
#include "lint/encoding_reading.h"

#include <array>
#include <cstdint>

#include "lint/lint_text.h"
#include "platform/cp932.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe::lint {
namespace {

// Code points a Japanese game list holds: Latin letters with their marks (Café, Noël),
// the Greek and Cyrillic that code page 932 has, punctuation and symbols, CJK and kana,
// enclosed and compatibility forms (㈱, ㌔), full- and half-width forms, and emoji.
// Outside them lie what a misread code-page-932 value turns into: phonetic and modifier
// letters, Hebrew to Tibetan, Hangul syllables, the private-use area.
bool PlausibleCodePoint(char32_t cp) {
  static constexpr char32_t kRanges[][2] = {
      {0x00A0, 0x017F}, {0x0391, 0x03C9}, {0x0401, 0x0451}, {0x2000, 0x2BFF}, {0x3000, 0x30FF},
      {0x31F0, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF},
      {0x1F000, 0x1FAFF}};
  if (cp < 0x80) return true;
  for (const auto &range : kRanges) {
    if (cp >= range[0] && cp <= range[1]) return true;
  }
  return false;
}

// Double-byte codes that Windows' code page 932 decodes: those some UTF-16 unit
// round-trips to, and the rows it decodes one way only (the NEC row 13 and the
// NEC-selected and IBM extensions, which encode back to other codes).
const std::array<bool, 0x10000> &AssignedCodes() {
  static const std::array<bool, 0x10000> assigned = [] {
    std::array<bool, 0x10000> table{};
    for (uint32_t unit = 0x80; unit < 0x10000; ++unit) {
      const auto u = static_cast<char16_t>(unit);
      if (platform::Cp932RoundTrips(u)) table[platform::Cp932FromUnit(u)] = true;
    }
    for (uint32_t lead : {0x87u, 0xEDu, 0xEEu, 0xFAu, 0xFBu, 0xFCu}) {
      for (uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail != 0x7F) table[(lead << 8) | trail] = true;
      }
    }
    return table;
  }();
  return assigned;
}

bool IsHalfWidthKatakana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }
bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Each code point of well-formed UTF-8 plausible. CJK ideographs (leads E4-E9) need no
// decoding: they are most of a Japanese list's text.
bool PlausibleCodePoints(std::string_view raw) {
  for (size_t i = 0; i < raw.size();) {
    const auto lead = static_cast<unsigned char>(raw[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xE4 && lead <= 0xE9) {
      i += 3;
      continue;
    }
    size_t length = 0;
    if (!PlausibleCodePoint(CodePointAt(raw, i, &length))) return false;
    i += length;
  }
  return true;
}

}  // namespace

bool PlausibleUtf8(std::string_view raw) {
  return FirstInvalidUtf8(raw) == std::string_view::npos && PlausibleCodePoints(raw);
}

bool PlausibleCp932(std::string_view raw) {
  const std::array<bool, 0x10000> &assigned = AssignedCodes();
  // UTF-8's three-byte characters, read as code page 932, leave a half-width katakana
  // right after a double-byte character of rows E0-EF in most values: real text seldom
  // glues the two.
  bool afterHighRow = false;
  for (size_t i = 0; i < raw.size();) {
    const auto byte = static_cast<unsigned char>(raw[i]);
    if (byte < 0x80) {
      afterHighRow = false;
      ++i;
      continue;
    }
    if (IsHalfWidthKatakana(byte)) {
      if (afterHighRow) return false;
      ++i;
      continue;
    }
    if (!IsLeadByte(byte) || i + 1 >= raw.size()) return false;
    const auto trail = static_cast<unsigned char>(raw[i + 1]);
    if (!assigned[(byte << 8) | trail]) return false;
    afterHighRow = byte >= 0xE0 && byte <= 0xEF;
    i += 2;
  }
  return true;
}

bool InOtherEncoding(std::string_view raw, bool ownUtf8) {
  if (!ownUtf8) return ReadingOf(raw) == Reading::kUtf8;
  // In a UTF-8 list a value that UTF-8 makes sense of is the list's own whatever code
  // page 932 makes of it.
  if (FirstInvalidUtf8(raw) != std::string_view::npos) return true;
  return !PlausibleCodePoints(raw) && PlausibleCp932(raw);
}

Reading ReadingOf(std::string_view raw) {
  if (FirstInvalidUtf8(raw) != std::string_view::npos) return Reading::kCp932;
  const bool utf8 = PlausibleCodePoints(raw), cp932 = PlausibleCp932(raw);
  if (utf8 && cp932) return Reading::kEither;
  // Well-formed UTF-8 that neither reading makes sense of is still far likelier UTF-8:
  // code page 932 text is seldom valid UTF-8 by chance.
  if (utf8 || !cp932) return Reading::kUtf8;
  return Reading::kCp932;
}

}  // namespace quorvel::probe::lint
