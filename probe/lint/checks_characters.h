// checks_characters.h - characters: spaces pasted from elsewhere, and characters counted in either encoding.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// The characters above ASCII in a text read as UTF-8 or as code page 932.
size_t NonAsciiCharacters(std::string_view text, bool utf8);

// A no-break space, a zero-width space or U+FEFF (UTF-8 only), and with `ideographic` U+3000.
bool HoldsPastedSpace(std::string_view text, bool utf8, bool ideographic);

// Whether a value in code page 932 begins or ends with an ideographic space (81 40).
bool IdeographicSpaceAround(std::string_view cp932);

}  // namespace quorvel::probe::lint
