// key_search_sse2.cpp - the key search, 16 bytes at a time with SSE2.
#include "lookup/x86/key_search_x86.h"

#if QUORVEL_X86

#include <emmintrin.h>

#include <cstdint>

#include "lookup/x86/key_filter.h"

// Only the functions below are compiled for SSE2; the rest of a 32-bit build stays at the
// baseline and runs on a CPU without it.
#define QK_ATTRIBUTES QUORVEL_TARGET("sse2")
#define QK_NAME ScanKeySse2
#define QK_WIDTH 16
#define QK_VEC __m128i
#define QK_LOAD(p) _mm_load_si128(reinterpret_cast<const __m128i *>(p))
#define QK_SET1(c) _mm_set1_epi8(c)
#define QK_OR(a, b) _mm_or_si128(a, b)
#define QK_CMPEQ(a, b) _mm_cmpeq_epi8(a, b)
#define QK_MOVEMASK(v) _mm_movemask_epi8(v)
#define QK_MIN(a, b) _mm_min_epu8(a, b)
#define QK_ZERO() _mm_setzero_si128()
#include "lookup/x86/key_search_kernel.h"

#endif  // QUORVEL_X86
