// key_search_x86.h - the key searches compiled for SSE2 and AVX2.
//
// Each scans one stretch of the text: from its start (scan.resume null) or from where the
// last stretch stopped, until the padded key is found or the NUL is reached (scan.done()
// and scan.result() then tell the outcome), or until about budget bytes have been read
// (scan.resume then says where to go on). The caller must have checked that the CPU has
// the instruction set (cpu_features.h) and that KeyFilterApplies to the keys.
#pragma once

#include "lookup/key_search.h"
#include "lookup/x86/cpu_features.h"

#if QUORVEL_X86

namespace quorvel::lookup::x86 {

class KeyScan;

constexpr size_t kKeyScanUnlimited = static_cast<size_t>(-1);
constexpr size_t kKeyScanResumeAlign = 64;  // the bulk loop's step

void ScanKeySse2(KeyScan &scan, size_t budget);
void ScanKeyAvx2(KeyScan &scan, size_t budget);

}  // namespace quorvel::lookup::x86

#endif
