// scan_avx2.cpp - the candidate scan, 32 bytes at a time with AVX2.
#include "lookup/x86/scan_x86.h"

#if QUORVEL_X86

#if defined(__AVX__)
// With AVX enabled for the whole file the compiler may use it in code that runs before
// the CPU check; only the functions marked below may contain AVX instructions.
#error "build the plug-in without -mavx: the AVX2 path is chosen at run time"
#endif

#include <immintrin.h>

#define QS_ATTRIBUTES QUORVEL_TARGET("avx2")
#define QS_NAME ScanAvx2
#define QS_WIDTH 32
#define QS_VEC __m256i
#define QS_LOAD(p) _mm256_load_si256(reinterpret_cast<const __m256i *>(p))
#define QS_LOADU(p) _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p))
#define QS_SET1(c) _mm256_set1_epi8(c)
#define QS_OR(a, b) _mm256_or_si256(a, b)
#define QS_AND(a, b) _mm256_and_si256(a, b)
#define QS_CMPEQ(a, b) _mm256_cmpeq_epi8(a, b)
#define QS_MOVEMASK(v) _mm256_movemask_epi8(v)
#define QS_MIN(a, b) _mm256_min_epu8(a, b)
#define QS_ZERO() _mm256_setzero_si256()
#include "lookup/x86/scan_kernel.h"

#endif  // QUORVEL_X86
