// cpu_features.h - which x86 instruction sets this CPU and OS let us use, asked per call.
//
// Nothing is cached: the answer is computed afresh each time, so no shared state exists
// and nothing runs at load. A 32-bit build may run on a CPU without SSE2, so even SSE2 is
// asked for rather than assumed.
#pragma once

#if defined(__i386__) || defined(__x86_64__) || defined(_M_IX86) || defined(_M_X64)
#define QUORVEL_X86 1
#else
#define QUORVEL_X86 0
#endif

// A function compiled for one instruction set while the rest of its file stays at the
// baseline. MSVC compiles intrinsics anywhere and needs no attribute.
#if defined(__GNUC__) || defined(__clang__)
#define QUORVEL_TARGET(isa) __attribute__((target(isa)))
#else
#define QUORVEL_TARGET(isa)
#endif

#if QUORVEL_X86

namespace quorvel::lookup::x86 {

struct CpuFeatures {
  bool sse2;
  bool avx;   // the CPU has AVX and the OS saves the YMM registers
  bool avx2;  // AVX2, usable
};

// Under a hypervisor each cpuid traps to it and costs about 1.5 us (measured here), so
// the questions are split: leaf 1 alone gives sse2 and avx (avx2 stays false); leaf 7 is
// asked only when AVX is usable and a long text makes the answer worth its price.
CpuFeatures DetectBaseFeatures();
bool DetectAvx2(const CpuFeatures &base);

// Both at once: for tests and benchmarks.
CpuFeatures DetectCpuFeatures();

}  // namespace quorvel::lookup::x86

#endif
