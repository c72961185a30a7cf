// key_search.h - finding the key element that holds the CRC: the lookup's hot path.
#pragma once

#include <cstddef>
#include <string_view>

#include "lookup/candidate_scan.h"

namespace quorvel::lookup {

// The two forms of the key, each ">" + CRC + "</ROMCRC>" in upper case. The padded form
// is the plain one with leading zeros (or the same text when no padding was needed).
struct KeyForms {
  std::string_view padded;
  std::string_view plain;
};

struct KeyMatch {
  size_t pos;     // position of the key's leading '>', or kNotFound
  size_t length;  // length of the form that matched there
};

struct KeyLookup {
  KeyMatch key;
  bool utf8;  // the list declares UTF-8 (DeclaresUtf8); meaningful only when a key was found
};

// The first occurrence of the padded key anywhere in the text; failing that, the first
// occurrence of the plain key. Both are looked for in one pass over the text, and the
// test for a UTF-8 declaration rides along: a list without one is read to its end for
// that test, and this way the part before the key is not read twice.
KeyLookup FindKeyAndDeclaration(const char *text, const KeyForms &keys, ScanContext &context);

// The key alone, along one path (kChosen: as the exports search). A path this CPU cannot
// run, or keys the vector probes cannot take (a form of one byte), go the scalar way.
using KeySearchPath = ScanPath;
KeyMatch FindKeyAlong(ScanPath path, const char *text, const KeyForms &keys);
inline KeyMatch FindKey(const char *text, const KeyForms &keys) {
  return FindKeyAlong(ScanPath::kChosen, text, keys);
}
inline bool KeySearchPathAvailable(ScanPath path) { return ScanPathAvailable(path); }

}  // namespace quorvel::lookup
