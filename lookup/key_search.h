// key_search.h - finding the key element that holds the CRC: the lookup's hot path.
#pragma once

#include <cstddef>
#include <string_view>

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

// The first occurrence of the padded key anywhere in the text; failing that, the first
// occurrence of the plain key. Both are looked for in one pass over the text, with the
// fastest path this CPU has (checked on every call; nothing is kept between calls).
KeyMatch FindKey(const char *text, const KeyForms &keys);

// The ways FindKey can search. Every path gives the same result for every text.
enum class KeySearchPath {
  kScalar,  // portable, byte by byte; the reference
  kSse2,    // x86, 16 bytes at a time
  kAvx2,    // x86, 32 bytes at a time
  kChosen,  // what FindKey does: SSE2 for the first 64 KiB, then the best the CPU has
};

// For tests and benchmarks, which compare the paths with one another: whether this build
// has the path and this CPU can run it, and FindKey along one given path. A path that is
// not available, or cannot take these keys, falls back to the scalar one.
bool KeySearchPathAvailable(KeySearchPath path);
KeyMatch FindKeyAlong(KeySearchPath path, const char *text, const KeyForms &keys);

}  // namespace quorvel::lookup
