// native.cpp - the platform functions where there is no Windows: our own tables.
#include "char_class.h"
#include "codepage.h"
#include "cpu_record.h"

namespace quorvel::platform {

std::string Utf8ToAnsi(std::string_view value) { return Utf8ToCp932Portable(value); }

bool StartsWithLetterOrDigit(const char *text) { return StartsWithLetterOrDigitPortable(text); }

CpuRecord ReadCpuRecord() {
  CpuRecord r;
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
  // The compiler's run time fills this in before any constructor of ours runs, checking
  // the highest cpuid leaf and the registers the OS saves.
  r.sse2 = __builtin_cpu_supports("sse2");
  r.avx2 = __builtin_cpu_supports("avx2");
  r.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  r.avx512bwKnown = true;
  r.complete = true;
#endif
  return r;
}

}  // namespace quorvel::platform
