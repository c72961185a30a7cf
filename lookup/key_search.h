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
  // Whether the list declares UTF-8 (DeclaresUtf8), when the pass could tell; meaningful
  // only when a key was found.
  bool utf8;
  // kNotFound when utf8 is settled; else the text before this position was read without
  // settling it, and the test goes on from there (DeclaresUtf8 below).
  size_t declarationFrom;
};

// The first occurrence of the padded key anywhere in the text; failing that, the first
// occurrence of the plain key. Both are looked for in one pass over the text, and the
// test for a UTF-8 declaration rides along until it is settled, so that the part before
// the key is never read twice. The pass stops at the key: on a list without a
// declaration the rest is read only if the value needs the answer.
KeyLookup FindKeyAndDeclaration(const char *text, const KeyForms &keys, ScanContext &context);

// Whether the list declares UTF-8: the pass's answer, or, where the pass left it open, the
// rest of the text read for it.
bool DeclaresUtf8(const char *text, const KeyLookup &found, ScanContext &context);

// The key alone, along one path (kChosen: as the exports search). A path this CPU cannot
// run, or keys the vector probes cannot take (a form of one byte), go the scalar way.
using KeySearchPath = ScanPath;
KeyMatch FindKeyAlong(ScanPath path, const char *text, const KeyForms &keys);
inline KeyMatch FindKey(const char *text, const KeyForms &keys) {
  return FindKeyAlong(ScanPath::kChosen, text, keys);
}
inline bool KeySearchPathAvailable(ScanPath path) { return ScanPathAvailable(path); }

}  // namespace quorvel::lookup
