// native.cpp - the platform functions where there is no Windows: our own tables.
#include "char_class.h"
#include "codepage.h"
#include "cpu_record.h"

namespace quorvel::platform {

std::string Utf8ToAnsi(std::string_view value) { return Utf8ToCp932Portable(value); }

bool StartsWithLetterOrDigit(const char *text) { return StartsWithLetterOrDigitPortable(text); }

CpuRecord ReadCpuRecord() {
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
  return ReadCompilerCpuRecord();
#else
  return {};  // no record: the CPU is asked
#endif
}

}  // namespace quorvel::platform
