// lint_text.cpp - UTF-8 and UTF-16 tests, quoting values, entities.
#include "lint/lint_text.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "text/cp932_to_utf8.h"
#include "text/terminal_text.h"

namespace quorvel::probe::lint {
namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0.
size_t SequenceLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead == 0xED) length = 3, high = 0x9F;  // no surrogates
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead == 0xF4) length = 4, high = 0x8F;  // nothing above U+10FFFF
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else return 0;
  if (i + length > text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  if (second < low || second > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool HasHighByte(const char *p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080ull) != 0;
}

constexpr size_t kQuoteLimit = 60;  // characters of a quoted value

}  // namespace

size_t FirstInvalidUtf8(std::string_view text) {
  size_t i = 0;
  const size_t size = text.size();
  while (i < size) {
    // Lists are mostly ASCII markup: skip it eight bytes at a time.
    while (i + 8 <= size && !HasHighByte(text.data() + i)) i += 8;
    if (i >= size) break;
    const size_t length = SequenceLength(text, i);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

bool LooksLikeUtf16(std::string_view text) {
  if (text.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(text[0]), b1 = static_cast<unsigned char>(text[1]);
  if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) return true;
  // Markup is ASCII, so one of the two bytes of nearly every unit is 0.
  const size_t span = text.size() < 64 ? text.size() & ~size_t{1} : 64;
  size_t zeros[2] = {0, 0};
  for (size_t i = 0; i < span; ++i) zeros[i & 1] += text[i] == '\0';
  const size_t units = span / 2;
  return (zeros[0] * 4 >= units * 3 && zeros[1] * 4 < units) ||
         (zeros[1] * 4 >= units * 3 && zeros[0] * 4 < units);
}

std::string ShowText(std::string_view raw, bool utf8) {
  return EscapeControls(utf8 ? SanitizeUtf8(raw) : Cp932ToUtf8(raw));
}

std::string_view QuotedPart(std::string_view raw) {
  // A byte or two of a character (four in UTF-8) stand for at least one character shown,
  // so this many show more than the limit, and a character split at the cut lies past it.
  return raw.substr(0, 4 * (kQuoteLimit + 2));
}

std::string ShowCut(std::string_view raw, bool utf8) {
  // Cut before it is converted and escaped: a value may be most of a 1 GiB list.
  const std::string_view part = QuotedPart(raw);
  std::string shown = ShowText(part, utf8);
  size_t characters = 0, cut = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if ((static_cast<unsigned char>(shown[i]) & 0xC0) == 0x80) continue;
    if (++characters > kQuoteLimit) {
      cut = i;
      break;
    }
  }
  if (cut != 0) shown = shown.substr(0, cut) + "\xE2\x80\xA6";  // …
  else if (part.size() < raw.size()) shown += "\xE2\x80\xA6";
  return shown;
}

std::string QuoteValue(std::string_view raw, bool utf8) { return "\"" + ShowCut(raw, utf8) + "\""; }

namespace {

constexpr const char *kEntities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};

// The entity at text[i] ('&'), as an index into kEntities, or -1.
int EntityAt(std::string_view text, size_t i) {
  for (int k = 0; k < 5; ++k) {
    if (text.compare(i, std::strlen(kEntities[k]), kEntities[k]) == 0) return k;
  }
  return -1;
}

}  // namespace

size_t FirstUnknownEntity(std::string_view raw, std::string_view *written) {
  for (size_t i = raw.find('&'); i != std::string_view::npos; i = raw.find('&', i + 1)) {
    if (EntityAt(raw, i) >= 0) continue;
    // A reference: a name or "#" and digits, then ';' close by. A bare '&' is none.
    size_t end = i + 1;
    while (end < raw.size() && end - i <= 12 &&
           (std::isalnum(static_cast<unsigned char>(raw[end])) || (end == i + 1 && raw[end] == '#'))) {
      ++end;
    }
    if (end == i + 1 || end >= raw.size() || raw[end] != ';') continue;
    *written = raw.substr(i, end + 1 - i);
    return i;
  }
  return std::string_view::npos;
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(c));
    if (!out.empty()) out += ' ';
    out += pair;
  }
  return out;
}

}  // namespace quorvel::probe::lint
