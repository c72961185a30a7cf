// key_search_avx2.cpp - the key search, 32 bytes at a time with AVX2.
#include "lookup/x86/key_search_x86.h"

#if QUORVEL_X86

#if defined(__AVX__)
// With AVX enabled for the whole file the compiler may use it in code that runs before
// the CPU check; only the functions marked below may contain AVX instructions.
#error "build the plug-in without -mavx: the AVX2 path is chosen at run time"
#endif

#include <immintrin.h>

#include <cstdint>

#include "lookup/x86/key_filter.h"

#define QK_ATTRIBUTES QUORVEL_TARGET("avx2")
#define QK_NAME ScanKeyAvx2
#define QK_WIDTH 32
#define QK_VEC __m256i
#define QK_LOAD(p) _mm256_load_si256(reinterpret_cast<const __m256i *>(p))
#define QK_SET1(c) _mm256_set1_epi8(c)
#define QK_OR(a, b) _mm256_or_si256(a, b)
#define QK_CMPEQ(a, b) _mm256_cmpeq_epi8(a, b)
#define QK_MOVEMASK(v) _mm256_movemask_epi8(v)
#define QK_MIN(a, b) _mm256_min_epu8(a, b)
#define QK_ZERO() _mm256_setzero_si256()
#include "lookup/x86/key_search_kernel.h"

#endif  // QUORVEL_X86
