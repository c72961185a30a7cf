// cpu_features.h - which x86 instruction sets this CPU and OS let us use, asked per call.
//
// Nothing is cached: the answer is computed afresh each time it is needed, so no shared
// state exists and nothing runs at load. A 32-bit build may run on a CPU without SSE2, so
// even SSE2 is asked for rather than assumed.
#pragma once

#include <cstdint>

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

namespace quorvel::lookup::x86 {

struct CpuFeatures {
  bool sse2 = false;
  bool avx = false;       // the CPU has AVX and the OS saves the YMM registers
  bool avx2 = false;      // AVX2, usable
  bool avx512bw = false;  // AVX-512 F and BW, and the OS saves the opmask and ZMM state
};

// What cpuid answered for one leaf (sub-leaf 0).
struct CpuidLeaf {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// The questions detection asks, so that a test can answer them from a table. cpuid(leaf)
// returns the registers for that leaf; xgetbv0() the OS's XCR0 (asked only once cpuid
// has reported OSXSAVE, without which the instruction faults).
class CpuQuestions {
 public:
  virtual CpuidLeaf Cpuid(uint32_t leaf) = 0;
  virtual uint64_t Xgetbv0() = 0;

 protected:
  ~CpuQuestions() = default;
};

// Leaf 1 only: SSE2 and usable AVX. The wider sets stay false. Under a hypervisor each
// cpuid traps (about 1.5 us measured here), so short texts ask this much at most.
CpuFeatures DetectBase(CpuQuestions &cpu);

// Everything: leaf 1, then leaf 0 for the highest basic leaf, then leaf 7 only if the CPU
// has it. A BIOS or hypervisor may cap the highest leaf below 7, and a CPU asked for a
// leaf above its highest answers with another leaf's bits, which could claim AVX2.
CpuFeatures DetectAll(CpuQuestions &cpu);

// AVX-512BW alone, for a caller that already knows that AVX2 is usable (the OS's record
// says so, which proves leaf 7 and the saved YMM state): one cpuid, leaf 7, and the OS's
// XCR0 for the opmask and ZMM state.
bool DetectAvx512GivenAvx2(CpuQuestions &cpu);

#if QUORVEL_X86
// The same questions put to this CPU.
CpuFeatures DetectBaseFeatures();
CpuFeatures DetectCpuFeatures();
bool DetectAvx512OnAvx2Cpu();
#endif

}  // namespace quorvel::lookup::x86
