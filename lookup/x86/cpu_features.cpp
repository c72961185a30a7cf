// cpu_features.cpp - cpuid and xgetbv, compiled for the baseline instruction set.
#include "lookup/x86/cpu_features.h"

#if QUORVEL_X86

#if defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#else
#include <cpuid.h>
#endif

namespace quorvel::lookup::x86 {

namespace {

constexpr unsigned kLeaf1EdxSse2 = 1u << 26;
constexpr unsigned kLeaf1EcxOsxsave = 1u << 27;
constexpr unsigned kLeaf1EcxAvx = 1u << 28;
constexpr unsigned kLeaf7EbxAvx2 = 1u << 5;
constexpr unsigned kXcr0SseAndYmm = 0x6;  // the OS saves XMM and the upper halves of YMM

struct Regs {
  unsigned a, b, c, d;
};

// False when the CPU has no such leaf. On i386 this also covers a CPU without cpuid.
bool Cpuid(unsigned leaf, Regs *r) {
#if defined(_MSC_VER) && !defined(__clang__)
  int v[4];
  __cpuid(v, 0);
  if (static_cast<unsigned>(v[0]) < leaf) return false;
  __cpuidex(v, static_cast<int>(leaf), 0);
  *r = {static_cast<unsigned>(v[0]), static_cast<unsigned>(v[1]), static_cast<unsigned>(v[2]),
        static_cast<unsigned>(v[3])};
  return true;
#else
  return __get_cpuid_count(leaf, 0, &r->a, &r->b, &r->c, &r->d) != 0;
#endif
}

// Only called once cpuid has reported OSXSAVE, so the instruction exists. Written as
// inline assembly because the intrinsic would need the xsave target in this file.
unsigned long long Xgetbv0() {
#if defined(_MSC_VER) && !defined(__clang__)
  return _xgetbv(0);
#else
  unsigned lo, hi;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<unsigned long long>(hi) << 32) | lo;
#endif
}

}  // namespace

CpuFeatures DetectCpuFeatures() {
  CpuFeatures features{false, false};
  Regs r;
  if (!Cpuid(1, &r)) return features;
  features.sse2 = (r.d & kLeaf1EdxSse2) != 0;
  const bool avxUsable = (r.c & kLeaf1EcxOsxsave) != 0 && (r.c & kLeaf1EcxAvx) != 0 &&
                         (Xgetbv0() & kXcr0SseAndYmm) == kXcr0SseAndYmm;
  if (avxUsable && Cpuid(7, &r)) features.avx2 = (r.b & kLeaf7EbxAvx2) != 0;
  return features;
}

}  // namespace quorvel::lookup::x86

#endif  // QUORVEL_X86
