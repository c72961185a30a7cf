// sse2_strlen.cpp - strlen over aligned blocks with SSE2, and with AVX2 where the CPU has it:
// the floor any scan of the text meets.
#include "sse2_strlen.h"

#include <immintrin.h>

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

#if defined(__GNUC__) || defined(__clang__)
#define AVX2_TARGET __attribute__((target("avx2")))

AVX2_TARGET inline uint32_t NulMask32(const char *block) {
  const __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i *>(block));
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
}

// The same with 32-byte blocks, 128 bytes (two cache lines) a step.
template <bool kBounded>
AVX2_TARGET size_t NulScanAvx2(const char *text, size_t limit) {
  const uintptr_t skip = reinterpret_cast<uintptr_t>(text) & 31;
  const char *block = text - skip;
  uint32_t nul = NulMask32(block) >> skip;
  if (nul != 0) return std::min(limit, static_cast<size_t>(__builtin_ctz(nul)));
  for (;;) {
    block += 32;
    if (kBounded && static_cast<size_t>(block - text) >= limit) return limit;
    if ((reinterpret_cast<uintptr_t>(block) & 127) == 0) break;
    nul = NulMask32(block);
    if (nul != 0) {
      return std::min(limit, static_cast<size_t>(block - text) + static_cast<size_t>(__builtin_ctz(nul)));
    }
  }
  for (;; block += 128) {
    if (kBounded && static_cast<size_t>(block - text) >= limit) return limit;
    const __m256i *b = reinterpret_cast<const __m256i *>(block);
    const __m256i any =
        _mm256_min_epu8(_mm256_min_epu8(_mm256_load_si256(b), _mm256_load_si256(b + 1)),
                        _mm256_min_epu8(_mm256_load_si256(b + 2), _mm256_load_si256(b + 3)));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(any, _mm256_setzero_si256())) == 0) continue;
    for (int k = 0; k < 4; ++k, block += 32) {
      nul = NulMask32(block);
      if (nul != 0) {
        return std::min(limit, static_cast<size_t>(block - text) +
                                   static_cast<size_t>(__builtin_ctz(nul)));
      }
    }
  }
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
#else
template <bool kBounded>
size_t NulScanAvx2(const char *text, size_t limit) { return NulScan<kBounded>(text, limit); }
bool HasAvx2() { return false; }
#endif

}  // namespace

size_t WidestStrlen(const char *text) {
  return HasAvx2() ? NulScanAvx2<false>(text, SIZE_MAX) : NulScan<false>(text, SIZE_MAX);
}

size_t WidestStrnlen(const char *text, size_t limit) {
  if (limit == 0) return 0;
  return HasAvx2() ? NulScanAvx2<true>(text, limit) : NulScan<true>(text, limit);
}

bool WidestIsAvx2() { return HasAvx2(); }

size_t Sse2Strlen(const char *text) { return NulScan<false>(text, SIZE_MAX); }

size_t Sse2Strnlen(const char *text, size_t limit) {
  return limit == 0 ? 0 : NulScan<true>(text, limit);
}

}  // namespace quorvel::bench
