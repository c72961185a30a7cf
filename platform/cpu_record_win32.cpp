// cpu_record_win32.cpp - the CPU as the run time or Windows recorded it.
//
// Built by mingw-w64, the DLL carries libgcc's record, which names every set the scans
// use. Windows' own record (IsProcessorFeaturePresent) is the fallback of a build
// without it (MSVC): it names AVX2 from Windows 10 on, AVX-512 F at best, and Wine's not
// even that, so AVX-512BW then takes one cpuid per long call, which costs 7 to 25 us under
// Wine here, a quarter of the gain on an 8 MiB list.
#include <windows.h>

#include "cpu_record.h"

namespace quorvel::platform {

namespace {

// Newer than the headers of some compilers; Windows that predates a feature answers FALSE.
constexpr DWORD kSse2 = 10;     // PF_XMMI64_INSTRUCTIONS_AVAILABLE, Windows XP and later
constexpr DWORD kAvx2 = 40;     // PF_AVX2_INSTRUCTIONS_AVAILABLE, Windows 10 and later
constexpr DWORD kAvx512f = 41;  // PF_AVX512F_INSTRUCTIONS_AVAILABLE, Windows 10 and later

}  // namespace

CpuRecord ReadCpuRecord() {
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
  return ReadCompilerCpuRecord();
#else
  CpuRecord r;
  r.sse2 = IsProcessorFeaturePresent(kSse2) != FALSE;
  r.avx2 = IsProcessorFeaturePresent(kAvx2) != FALSE;
  r.avx512 = r.avx2 && IsProcessorFeaturePresent(kAvx512f) != FALSE;
  // A "yes" for AVX2 proves a Windows that knows the wide sets; a "no" may be an older one.
  r.complete = r.avx2;
  return r;
#endif
}

}  // namespace quorvel::platform
