// key_search.cpp - one pass over the text for both forms of the key, and the choice of
// the path that makes it.
#include "key_search.h"

#include <cstring>

#include "lookup/x86/cpu_features.h"
#include "lookup/x86/key_filter.h"
#include "lookup/x86/key_search_x86.h"
#include "text_search.h"

namespace quorvel::lookup {

namespace {

KeyMatch FindKeyScalar(const char *text, const KeyForms &keys) {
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

}  // namespace

KeyMatch FindKey(const char *text, const KeyForms &keys) {
#if QUORVEL_X86
  // cpuid costs well under a microsecond, the scan of a list of several MB a hundred or
  // more; asking on every call keeps the plug-in free of shared state.
  if (x86::KeyFilterApplies(keys)) {
    const x86::CpuFeatures cpu = x86::DetectCpuFeatures();
    if (cpu.avx2) return x86::FindKeyAvx2(text, keys);
    if (cpu.sse2) return x86::FindKeySse2(text, keys);
  }
#endif
  return FindKeyScalar(text, keys);
}

bool KeySearchPathAvailable(KeySearchPath path) {
  switch (path) {
    case KeySearchPath::kScalar:
      return true;
#if QUORVEL_X86
    case KeySearchPath::kSse2:
      return x86::DetectCpuFeatures().sse2;
    case KeySearchPath::kAvx2:
      return x86::DetectCpuFeatures().avx2;
#endif
    default:
      return false;
  }
}

KeyMatch FindKeyAlong(KeySearchPath path, const char *text, const KeyForms &keys) {
#if QUORVEL_X86
  if (KeySearchPathAvailable(path) && x86::KeyFilterApplies(keys)) {
    if (path == KeySearchPath::kSse2) return x86::FindKeySse2(text, keys);
    if (path == KeySearchPath::kAvx2) return x86::FindKeyAvx2(text, keys);
  }
#endif
  return FindKeyScalar(text, keys);
}

}  // namespace quorvel::lookup
