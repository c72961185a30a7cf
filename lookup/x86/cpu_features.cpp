// cpu_features.cpp - reading cpuid and xgetbv, compiled for the baseline instruction set.
#include "lookup/x86/cpu_features.h"

#if QUORVEL_X86
#if defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace quorvel::lookup::x86 {

namespace {

constexpr uint32_t kLeaf1EdxSse2 = 1u << 26;
constexpr uint32_t kLeaf1EcxOsxsave = 1u << 27;
constexpr uint32_t kLeaf1EcxAvx = 1u << 28;
constexpr uint32_t kLeaf7EbxAvx2 = 1u << 5;
constexpr uint32_t kLeaf7EbxAvx512f = 1u << 16;
constexpr uint32_t kLeaf7EbxAvx512bw = 1u << 30;
constexpr uint64_t kXcr0Ymm = 0x6;     // XMM and the upper halves of YMM
constexpr uint64_t kXcr0Zmm = 0xE6;    // those, the opmask registers and all of ZMM

}  // namespace

CpuFeatures DetectBase(CpuQuestions &cpu) {
  const CpuidLeaf l1 = cpu.Cpuid(1);
  CpuFeatures f;
  f.sse2 = (l1.edx & kLeaf1EdxSse2) != 0;
  if ((l1.ecx & kLeaf1EcxOsxsave) != 0 && (l1.ecx & kLeaf1EcxAvx) != 0) {
    f.avx = (cpu.Xgetbv0() & kXcr0Ymm) == kXcr0Ymm;
  }
  return f;
}

bool DetectAvx512GivenAvx2(CpuQuestions &cpu) {
  const CpuidLeaf l7 = cpu.Cpuid(7);
  return (l7.ebx & kLeaf7EbxAvx512f) != 0 && (l7.ebx & kLeaf7EbxAvx512bw) != 0 &&
         (cpu.Xgetbv0() & kXcr0Zmm) == kXcr0Zmm;
}

CpuFeatures DetectAll(CpuQuestions &cpu) {
  CpuFeatures f = DetectBase(cpu);
  if (!f.avx) return f;  // AVX2 and AVX-512 need the YMM state saved
  if (cpu.Cpuid(0).eax < 7) return f;
  const CpuidLeaf l7 = cpu.Cpuid(7);
  f.avx2 = (l7.ebx & kLeaf7EbxAvx2) != 0;
  // Read again only now: the answer to leaf 1 did not need the ZMM bits.
  const bool zmm = (cpu.Xgetbv0() & kXcr0Zmm) == kXcr0Zmm;
  f.avx512bw = f.avx2 && zmm && (l7.ebx & kLeaf7EbxAvx512f) != 0 &&
               (l7.ebx & kLeaf7EbxAvx512bw) != 0;
  return f;
}

#if QUORVEL_X86

namespace {

class ThisCpu final : public CpuQuestions {
 public:
  CpuidLeaf Cpuid(uint32_t leaf) override {
#if defined(_MSC_VER) && !defined(__clang__)
    int v[4];
    __cpuidex(v, static_cast<int>(leaf), 0);
    return {static_cast<uint32_t>(v[0]), static_cast<uint32_t>(v[1]),
            static_cast<uint32_t>(v[2]), static_cast<uint32_t>(v[3])};
#else
    unsigned a, b, c, d;
    __cpuid_count(leaf, 0, a, b, c, d);
    return {a, b, c, d};
#endif
  }
  // Written as inline assembly because the intrinsic would need the xsave target here.
  uint64_t Xgetbv0() override {
#if defined(_MSC_VER) && !defined(__clang__)
    return _xgetbv(0);
#else
    unsigned lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (static_cast<uint64_t>(hi) << 32) | lo;
#endif
  }
};

}  // namespace

CpuFeatures DetectBaseFeatures() {
  ThisCpu cpu;
  return DetectBase(cpu);
}

CpuFeatures DetectCpuFeatures() {
  ThisCpu cpu;
  return DetectAll(cpu);
}

bool DetectAvx512OnAvx2Cpu() {
  ThisCpu cpu;
  return DetectAvx512GivenAvx2(cpu);
}

#endif  // QUORVEL_X86

}  // namespace quorvel::lookup::x86
