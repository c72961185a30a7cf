// cpu_record.h - what the operating system or the C run time already knows about the CPU.
//
// Both record the CPU's instruction sets once, when the process starts, after checking
// that the OS saves the wider registers. Reading that record costs a memory read, where
// asking the CPU itself (cpuid) traps to the hypervisor in a virtual machine: 1.5 us to
// 12 us per question, measured on machines of ours. The record is not ours, so the
// plug-in still holds no state of its own.
#pragma once

namespace quorvel::platform {

struct CpuRecord {
  bool sse2 = false;
  bool avx2 = false;      // usable: the CPU has it and the OS saves its registers
  bool avx512 = false;    // AVX-512 F usable (BW too where avx512bwKnown)
  bool avx512bwKnown = false;
  // The record answers for AVX2 and AVX-512. Windows before 10 knows neither and says
  // "no" to both: then only the CPU can tell.
  bool complete = false;
};

CpuRecord ReadCpuRecord();

}  // namespace quorvel::platform
