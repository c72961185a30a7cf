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

#if QUORVEL_X86
namespace {

#if defined(__x86_64__) || defined(_M_X64)
constexpr bool kSse2Always = true;  // part of the x86-64 architecture: no need to ask
#else
constexpr bool kSse2Always = false;
#endif

// Reading 64 KiB with SSE2 instead of AVX2 costs about as much as asking the CPU for AVX2
// under a hypervisor (two trapping cpuid), so shorter texts never ask, and longer ones
// ask only once the first 64 KiB hold no padded key.
constexpr size_t kFirstStretch = 64 * 1024;

KeyMatch FindKeyX86(const char *text, const KeyForms &keys, KeySearchPath only) {
  x86::KeyScan scan(text, keys);
  switch (only) {
    case KeySearchPath::kSse2:
      x86::ScanKeySse2(scan, x86::kKeyScanUnlimited);
      return scan.result();
    case KeySearchPath::kAvx2:
      x86::ScanKeyAvx2(scan, x86::kKeyScanUnlimited);
      return scan.result();
    default:
      break;
  }
  x86::CpuFeatures cpu{true, false, false};
  if (!kSse2Always) {
    cpu = x86::DetectBaseFeatures();
    if (!cpu.sse2) return FindKeyScalar(text, keys);
  }
  x86::ScanKeySse2(scan, kFirstStretch);
  if (scan.done()) return scan.result();
  if (kSse2Always) cpu = x86::DetectBaseFeatures();
  if (x86::DetectAvx2(cpu)) {
    x86::ScanKeyAvx2(scan, x86::kKeyScanUnlimited);
  } else {
    x86::ScanKeySse2(scan, x86::kKeyScanUnlimited);
  }
  return scan.result();
}

}  // namespace
#endif

KeyMatch FindKey(const char *text, const KeyForms &keys) {
  // The CPU is asked on every call that needs to know (nothing is kept between calls, so
  // the plug-in holds no shared state), and only as far as the text's length warrants.
#if QUORVEL_X86
  if (x86::KeyFilterApplies(keys)) return FindKeyX86(text, keys, KeySearchPath::kChosen);
#endif
  return FindKeyScalar(text, keys);
}

bool KeySearchPathAvailable(KeySearchPath path) {
  switch (path) {
    case KeySearchPath::kScalar:
    case KeySearchPath::kChosen:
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
  if (path == KeySearchPath::kChosen) return FindKey(text, keys);
#if QUORVEL_X86
  if (path != KeySearchPath::kScalar && KeySearchPathAvailable(path) &&
      x86::KeyFilterApplies(keys)) {
    return FindKeyX86(text, keys, path);
  }
#endif
  return FindKeyScalar(text, keys);
}

}  // namespace quorvel::lookup
