// scan_sse2.cpp - the candidate scan, 16 bytes at a time with SSE2.
#include "lookup/x86/scan_x86.h"

#if QUORVEL_X86

#include <emmintrin.h>

#define QS_ATTRIBUTES QUORVEL_TARGET("sse2")
#define QS_NAME ScanSse2
// With 16 bytes per vector the kernel's kVectors is 4, so each 64-byte block takes four loads and
// four 16-bit masks shifted by 0, 16, 32 and 48.
#define QS_WIDTH 16
#define QS_VEC __m128i
#define QS_LOAD(p) _mm_load_si128(reinterpret_cast<const __m128i *>(p))
#define QS_LOADU(p) _mm_loadu_si128(reinterpret_cast<const __m128i *>(p))
#define QS_SET1(c) _mm_set1_epi8(c)
#define QS_OR(a, b) _mm_or_si128(a, b)
#define QS_AND(a, b) _mm_and_si128(a, b)
#define QS_CMPEQ(a, b) _mm_cmpeq_epi8(a, b)
#define QS_MOVEMASK(v) _mm_movemask_epi8(v)
// The unsigned byte minimum is zero exactly when some byte is NUL, which lets MayHold test 64
// bytes with one compare.
#define QS_MIN(a, b) _mm_min_epu8(a, b)
#define QS_ZERO() _mm_setzero_si128()
#include "lookup/x86/scan_kernel.h"

#endif  // QUORVEL_X86
