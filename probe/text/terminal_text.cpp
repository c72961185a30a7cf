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
    // The text is valid UTF-8; a stray byte passes as it is (it is no control character
    // either way).
    size_t length = 0;
    const char32_t cp = CodePointAt(utf8, i, &length);
    if (!IsTerminalControl(cp)) {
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
