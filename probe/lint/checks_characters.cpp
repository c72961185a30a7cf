// checks_characters.cpp - characters: spaces pasted from elsewhere, and characters counted in either encoding.
#include "lint/checks_characters.h"

#include <cctype>

#include "lint/lint_text.h"

namespace quorvel::probe::lint {

// The characters above ASCII in a text read as UTF-8 or as code page 932.
size_t NonAsciiCharacters(std::string_view text, bool utf8) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) continue;
    if (utf8) {
      if (c >= 0xC0) ++count;
    } else {
      ++count;
      i += Cp932CharLength(text, i) - 1;
    }
  }
  return count;
}

// Spaces pasted from the web or a word processor, in text of the list's encoding: a
// no-break space, a zero-width space or U+FEFF (UTF-8 only: code page 932 has none),
// and, with `ideographic`, U+3000. Read character by character, so that no pair of bytes
// straddling two characters is taken for one.
bool HoldsPastedSpace(std::string_view text, bool utf8, bool ideographic) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (utf8) {
      const std::string_view c = text.substr(i, lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
      if (c == "\xC2\xA0" || c == "\xE2\x80\x8B" || c == "\xEF\xBB\xBF" || (ideographic && c == "\xE3\x80\x80")) return true;
      i += c.size();
    } else {
      const size_t length = Cp932CharLength(text, i);
      if (ideographic && text.substr(i, length) == "\x81\x40") return true;
      i += length;
    }
  }
  return false;
}

// Whether a value in code page 932 begins or ends with an ideographic space (81 40).
bool IdeographicSpaceAround(std::string_view cp932) {
  if (cp932.substr(0, 2) == "\x81\x40") return true;
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < cp932.size(); i += Cp932CharLength(cp932, i)) last = i;
  return last != std::string_view::npos && cp932.substr(last) == "\x81\x40";
}

}  // namespace quorvel::probe::lint
