// character_references.h - what "&#233;", "&#x2026;" or "&hellip;" stands for.
//
// The plug-in decodes only the five XML entities; a list filled from a web page often
// holds numeric character references and HTML's named entities, which the host then
// shows as written. Naming the character they stand for lets a message say what to
// write instead.
#pragma once

#include <optional>
#include <string_view>

namespace quorvel::probe::lint {

struct Reference {
  char32_t cp = 0;
  bool numeric = false;  // "&#...;" rather than a name
};

// The character a reference stands for: a numeric one of any valid code point, a named
// one of those HTML lists are most often pasted with; nothing otherwise.
std::optional<Reference> ReferencedCharacter(std::string_view written);

}  // namespace quorvel::probe::lint
