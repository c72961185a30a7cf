// terminal_text.cpp - control characters escaped for a terminal.
#include "text/terminal_text.h"

#include <cstdio>

#include "text/cp932_to_utf8.h"

namespace quorvel::probe {

bool IsTerminalControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

std::string EscapeControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Lengths from the lead byte alone: the text is valid UTF-8, and a stray byte passes
    // as it is (it is no control character either way).
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > utf8.size()) {
      out.append(utf8.substr(i));
      break;
    }
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (!IsTerminalControl(cp) || (length == 1 && lead >= 0x80)) {
      out.append(utf8.substr(i, length));
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\t') {
      out += "\\t";
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, cp < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(cp));
      out += escape;
    }
    i += length;
  }
  return out;
}

std::string TerminalText(std::string_view bytes) { return EscapeControls(SanitizeUtf8(bytes)); }

}  // namespace quorvel::probe
