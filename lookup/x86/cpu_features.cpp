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

// Leaves 1 and 7 only, without asking for the highest leaf first: every CPU that can run
// the plug-in's Windows (Pentium and later) has cpuid and leaf 1, and one that reports
// usable AVX has leaf 13 for XSAVE and so leaf 7. Each cpuid saved is a trap saved under
// a hypervisor.
void Cpuid(unsigned leaf, Regs *r) {
#if defined(_MSC_VER) && !defined(__clang__)
  int v[4];
  __cpuidex(v, static_cast<int>(leaf), 0);
  *r = {static_cast<unsigned>(v[0]), static_cast<unsigned>(v[1]), static_cast<unsigned>(v[2]),
        static_cast<unsigned>(v[3])};
#else
  __cpuid_count(leaf, 0, r->a, r->b, r->c, r->d);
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

CpuFeatures DetectBaseFeatures() {
  Regs r;
  Cpuid(1, &r);
  CpuFeatures features{false, false, false};
  features.sse2 = (r.d & kLeaf1EdxSse2) != 0;
  features.avx = (r.c & kLeaf1EcxOsxsave) != 0 && (r.c & kLeaf1EcxAvx) != 0 &&
                 (Xgetbv0() & kXcr0SseAndYmm) == kXcr0SseAndYmm;
  return features;
}

bool DetectAvx2(const CpuFeatures &base) {
  if (!base.avx) return false;
  Regs r;
  Cpuid(7, &r);
  return (r.b & kLeaf7EbxAvx2) != 0;
}

CpuFeatures DetectCpuFeatures() {
  CpuFeatures features = DetectBaseFeatures();
  features.avx2 = DetectAvx2(features);
  return features;
}

}  // namespace quorvel::lookup::x86

#endif  // QUORVEL_X86
