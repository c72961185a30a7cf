// cpu_record_win32.cpp - the CPU as Windows recorded it (IsProcessorFeaturePresent).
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
  CpuRecord r;
  r.sse2 = IsProcessorFeaturePresent(kSse2) != FALSE;
  r.avx2 = IsProcessorFeaturePresent(kAvx2) != FALSE;
  r.avx512 = r.avx2 && IsProcessorFeaturePresent(kAvx512f) != FALSE;
  // A "yes" for AVX2 proves a Windows that knows the wide sets; a "no" may be an older one.
  r.complete = r.avx2;
  return r;
}

}  // namespace quorvel::platform
