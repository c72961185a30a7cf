// key_search.cpp - one pass over the text for both forms of the key.
#include "key_search.h"

#include <cstring>

#include "text_search.h"

namespace quorvel::lookup {

KeyMatch FindKey(const char *text, const KeyForms &keys) {
  // Both forms start with '>', so every '>' is a candidate for both. The padded form
  // wins wherever it stands: a plain match only remembers its place and the scan goes
  // on until a padded match or the end of the text.
  const bool distinct = keys.padded != keys.plain;
  KeyMatch plain{kNotFound, keys.plain.size()};
  for (const char *p = text; (p = std::strchr(p, '>')) != nullptr; ++p) {
    const size_t pos = static_cast<size_t>(p - text);
    if (MatchesAt(text, pos, keys.padded)) return {pos, keys.padded.size()};
    if (distinct && plain.pos == kNotFound && MatchesAt(text, pos, keys.plain)) plain.pos = pos;
  }
  return plain;
}

}  // namespace quorvel::lookup
