// sse2_strlen.cpp - strlen over aligned blocks with SSE2, the floor any scan of the text meets.
#include "sse2_strlen.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace quorvel::bench {

namespace {

#if defined(__GNUC__) || defined(__clang__)
#define SSE2_TARGET __attribute__((target("sse2")))
#else
#define SSE2_TARGET
#endif

SSE2_TARGET inline unsigned NulMask(const char *block) {
  const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i *>(block));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
}

// Aligned blocks never cross a page, and the first holds text[0], so reading the bytes
// before the text and after the NUL inside a block cannot fault; they are masked off.
// Past the first 64-aligned boundary the scan takes 64 bytes (one cache line) a step, as a
// C library's strlen does, and a bounded scan tests its bound once a step: it may read on
// to the end of the line that holds its last byte.
template <bool kBounded>
SSE2_TARGET size_t NulScan(const char *text, size_t limit) {
  const uintptr_t skip = reinterpret_cast<uintptr_t>(text) & 15;
  const char *block = text - skip;
  unsigned nul = NulMask(block) >> skip;
  if (nul != 0) return std::min(limit, static_cast<size_t>(__builtin_ctz(nul)));
  for (;;) {
    block += 16;
    if (kBounded && static_cast<size_t>(block - text) >= limit) return limit;
    if ((reinterpret_cast<uintptr_t>(block) & 63) == 0) break;
    nul = NulMask(block);
    if (nul != 0) {
      return std::min(limit, static_cast<size_t>(block - text) + static_cast<size_t>(__builtin_ctz(nul)));
    }
  }
  for (;; block += 64) {
    if (kBounded && static_cast<size_t>(block - text) >= limit) return limit;
    const __m128i zero = _mm_setzero_si128();
    const __m128i *b = reinterpret_cast<const __m128i *>(block);
    const __m128i any = _mm_min_epu8(_mm_min_epu8(_mm_load_si128(b), _mm_load_si128(b + 1)),
                                     _mm_min_epu8(_mm_load_si128(b + 2), _mm_load_si128(b + 3)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0) continue;
    for (int k = 0; k < 4; ++k, block += 16) {
      nul = NulMask(block);
      if (nul != 0) {
        return std::min(limit, static_cast<size_t>(block - text) +
                                   static_cast<size_t>(__builtin_ctz(nul)));
      }
    }
  }
}

}  // namespace

size_t Sse2Strlen(const char *text) { return NulScan<false>(text, SIZE_MAX); }

size_t Sse2Strnlen(const char *text, size_t limit) {
  return limit == 0 ? 0 : NulScan<true>(text, limit);
}

}  // namespace quorvel::bench
