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

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
// The record of GCC's and Clang's run time (libgcc, statically linked into the DLL): its
// start-up asks the CPU once per process, checking the highest cpuid leaf and the
// registers the OS saves, before any constructor of ours or any export can run.
inline CpuRecord ReadCompilerCpuRecord() {
  CpuRecord r;
  r.sse2 = __builtin_cpu_supports("sse2");
  r.avx2 = __builtin_cpu_supports("avx2");
  r.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  r.avx512bwKnown = true;
  r.complete = true;
  return r;
}
#endif

}  // namespace quorvel::platform
