// checks_markup.h - markup that is almost right: a misspelt element name, an entry left
// open when the next one begins.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::probe::lint {

// The first opening tag from `from` on whose name is one slip away from `upperName`
// (a letter wrong, missing, extra, or two neighbours swapped; any letter case) without
// being it or any other name the plug-in reads: <PUBLISER> for PUBLISHER. Its offset,
// or npos; *written gets the name as written.
size_t FindMisspeltTag(std::string_view text, size_t from, std::string_view upperName, std::string_view *written);

// The first "</GAME>" (any letter case) in the text from `from` on, or npos.
size_t FindClosingMarker(std::string_view text, size_t from = 0);

}  // namespace quorvel::probe::lint
