// character_names.h - the characters a reader cannot see, named for messages.
//
// A no-break space, a zero-width space or a byte-order mark pasted into a value prints
// as a blank or as nothing: quoting it ("   (U+00A0)") tells a maintainer nothing. These
// give it a name in the language of this run and say where it stands in its value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// The name of an invisible character (a space other than U+0020, a zero-width or
// direction mark), with its code point: "a no-break space (U+00A0)"; nothing for a
// character that shows.
std::optional<std::string> InvisibleName(char32_t cp);

// Whether it stands for a space between words (to be replaced by U+0020 there), not a
// mark of zero width (to be deleted).
bool IsWideSpace(char32_t cp);

// Where in a value of `size` bytes a character of `length` bytes at `at` stands.
enum class Place { kStart, kEnd, kInside };
Place PlaceIn(size_t size, size_t at, size_t length);

// The character as a message names it: an invisible one by its name and place ("a
// full-width space (U+3000) at the start"), any other quoted as it shows (`shown`).
std::string DescribeCharacter(char32_t cp, Place place, const std::string &shown);

// An invisible character as an advice names it: "the full-width space (U+3000) at the end".
std::string NameTheCharacter(char32_t cp, Place place);

// The invisible characters (spaces and marks, not XML white space) at the start and the
// end of a UTF-8 value, as an advice names them, joined by `separator`; empty if none.
std::string InvisibleEdges(std::string_view utf8, const std::string &separator);

}  // namespace quorvel::probe::lint
