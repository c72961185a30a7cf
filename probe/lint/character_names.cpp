// character_names.cpp - the invisible characters met in lists pasted from web pages and
// word processors, and their names in both languages.
#include "lint/character_names.h"

#include <cstdio>

#include "messages/lint_messages.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe::lint {
namespace m = msg::lint;
namespace {

const Message *NameOf(char32_t cp) {
  switch (cp) {
    case 0x00A0: return &m::kNoBreakSpace;
    case 0x3000: return &m::kIdeographicSpace;
    case 0x200B: return &m::kZeroWidthSpace;
    case 0xFEFF: return &m::kByteOrderMarkChar;
    case 0x200C: return &m::kZeroWidthNonJoiner;
    case 0x200D: return &m::kZeroWidthJoiner;
    case 0x2060: return &m::kWordJoiner;
    case 0x00AD: return &m::kSoftHyphen;
    case 0x202F: return &m::kNarrowNoBreakSpace;
    case 0x2028: return &m::kLineSeparator;
    case 0x2029: return &m::kParagraphSeparator;
    default: break;
  }
  if ((cp >= 0x2000 && cp <= 0x200A) || cp == 0x205F) return &m::kOtherWidthSpace;
  if (cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) {
    return &m::kDirectionMark;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> InvisibleName(char32_t cp) {
  const Message *name = NameOf(cp);
  if (name == nullptr) return std::nullopt;
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  return Say(*name) + " (" + code + ")";
}

bool IsWideSpace(char32_t cp) {
  return cp == 0x00A0 || cp == 0x3000 || cp == 0x202F || cp == 0x205F || (cp >= 0x2000 && cp <= 0x200A);
}

Place PlaceIn(size_t size, size_t at, size_t length) {
  if (at == 0) return Place::kStart;
  if (at + length >= size) return Place::kEnd;
  return Place::kInside;
}

std::string DescribeCharacter(char32_t cp, Place place, const std::string &shown) {
  const std::optional<std::string> name = InvisibleName(cp);
  if (!name) return Say(m::kVisibleCharacter, {shown});
  switch (place) {
    case Place::kStart: return Say(m::kCharacterAtStart, {*name});
    case Place::kEnd: return Say(m::kCharacterAtEnd, {*name});
    default: return Say(m::kCharacterInside, {*name});
  }
}

std::string NameTheCharacter(char32_t cp, Place place) {
  const std::string name = InvisibleName(cp).value_or("");
  switch (place) {
    case Place::kStart: return Say(m::kTheCharacterAtStart, {name});
    case Place::kEnd: return Say(m::kTheCharacterAtEnd, {name});
    default: return Say(m::kTheCharacterInside, {name});
  }
}

std::string InvisibleEdges(std::string_view utf8, const std::string &separator) {
  if (utf8.empty()) return "";
  std::string named;
  size_t length = 0;
  const char32_t first = CodePointAt(utf8, 0, &length);
  if (InvisibleName(first)) named = NameTheCharacter(first, Place::kStart);
  // The last character: back over continuation bytes to its first byte.
  size_t last = utf8.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(utf8[last]) & 0xC0) == 0x80) --last;
  if (last == 0) return named;
  const char32_t end = CodePointAt(utf8, last, &length);
  if (InvisibleName(end)) named += (named.empty() ? "" : separator) + NameTheCharacter(end, Place::kEnd);
  return named;
}

}  // namespace quorvel::probe::lint
