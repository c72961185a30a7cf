// sse2_strlen.cpp - strlen over aligned 16-byte blocks, the floor any scan of the text meets.
#include "sse2_strlen.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace quorvel::bench {

// Aligned blocks never cross a page, and the first holds text[0], so reading the bytes
// before the text and after the NUL inside a block cannot fault; they are masked off.
size_t Sse2Strlen(const char *text) { return Sse2Strnlen(text, SIZE_MAX); }

#if defined(__GNUC__) || defined(__clang__)
__attribute__((target("sse2")))
#endif
size_t Sse2Strnlen(const char *text, size_t limit) {
  if (limit == 0) return 0;
  const uintptr_t skip = reinterpret_cast<uintptr_t>(text) & 15;
  const char *block = text - skip;
  const __m128i zero = _mm_setzero_si128();
  unsigned nul = static_cast<unsigned>(_mm_movemask_epi8(
                     _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i *>(block)), zero))) >>
                 skip;
  if (nul != 0) return std::min(limit, static_cast<size_t>(__builtin_ctz(nul)));
  // The block holding the last byte to read; its end is as far as the scan goes.
  const char *last = limit < SIZE_MAX - 15 - skip ? block + ((skip + limit - 1) & ~size_t{15})
                                                  : nullptr;
  for (;;) {
    if (block == last) return limit;
    block += 16;
    nul = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i *>(block)), zero)));
    if (nul != 0) {
      return std::min(limit, static_cast<size_t>(block - text) + static_cast<size_t>(__builtin_ctz(nul)));
    }
  }
}

}  // namespace quorvel::bench
