// lint_text.h - byte-level facts about list text that the list doctor reports on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// White space as XML and the lists know it: space, tab, CR, LF.
inline bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without the XML white space around it.
inline std::string_view Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsXmlSpace(text[begin])) ++begin;
  while (end > begin && IsXmlSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Code page 932 text as characters: an ASCII or single-byte katakana byte, or a lead
// byte and its trail.
inline size_t Cp932CharLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const bool pair = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  return pair && i + 1 < text.size() ? 2 : 1;
}

// Markup is matched without regard to ASCII letter case, as the plug-in matches it.
inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A character of an element's name, as lists write them.
inline bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':';
}

// Whether a name as written is `upper` (an upper-case name) in any letter case.
inline bool NameIs(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t k = 0; k < upper.size(); ++k) {
    if (UpperAscii(name[k]) != upper[k]) return false;
  }
  return true;
}

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence
// (overlong forms, surrogates and code points above U+10FFFF included), or npos.
size_t FirstInvalidUtf8(std::string_view text);

// UTF-16 as a host would be handed it: a byte-order mark, or NUL bytes in every other
// position of the opening bytes.
bool LooksLikeUtf16(std::string_view text);

// A value as a diagnostic quotes it: UTF-8 (from UTF-8 or code page 932, as the list
// is read), line breaks and other control characters escaped, and at most about 60
// characters, so that one line stays one line.
std::string QuoteValue(std::string_view raw, bool utf8);

// The same without the surrounding quotes and without the length limit.
std::string ShowText(std::string_view raw, bool utf8);

// QuoteValue without the quotes: at most about 60 characters, "…" where it was cut.
std::string ShowCut(std::string_view raw, bool utf8);

// The first bytes of a value, enough for ShowCut to show all it shows of the value and
// to see that there is more: what a conversion needs to take before a value is quoted.
std::string_view QuotedPart(std::string_view raw);

// The offset of the first reference ("&eacute;", "&#233;": '&', a name or '#' and
// digits, ';') that is none of the five entities the plug-in decodes (amp, lt, gt,
// quot, apos), or npos; *written gets it. A bare '&' is no reference: it shows as meant.
size_t FirstUnknownEntity(std::string_view raw, std::string_view *written);

// Bytes as the hexadecimal pairs a message shows ("E9 41").
std::string HexBytes(std::string_view bytes);

}  // namespace quorvel::probe::lint
