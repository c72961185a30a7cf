// terminal_text.h - text that a person reads on a terminal, with nothing in it that
// the terminal would act on.
//
// A list, a file name or an argument may hold control characters: ESC and the C1
// controls (CSI U+009B, OSC U+009D) start sequences that recolour, retitle or rewrite
// the screen, a line break inside a name forges a line of output, and the bidi controls
// (U+202E and the like) make a terminal show text in another order than it is. Every
// human-readable output passes through here; CSV and JSON keep their formats' own rules.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::probe {

// Whether the code point is one that is escaped: C0 (U+0000-U+001F), DEL, C1
// (U+0080-U+009F), and the bidi controls U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069.
bool IsTerminalControl(char32_t codePoint);

// Valid UTF-8 with every such code point escaped: "\n", "\r", "\t", "\xNN" for the other
// C0 controls and DEL, "\uNNNN" for C1 and bidi controls. Escaping twice changes nothing
// more, as the escapes hold no control character.
std::string EscapeControls(std::string_view utf8);

// Bytes meant to be UTF-8 (an argument, a file name, a system's reason) made valid
// (SanitizeUtf8) and escaped: what a message may quote of them.
std::string TerminalText(std::string_view bytes);

}  // namespace quorvel::probe
