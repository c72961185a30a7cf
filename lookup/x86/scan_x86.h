// scan_x86.h - the candidate scan compiled for SSE2, AVX2 and AVX-512BW.
//
// Each runs from `from` until it has candidates for one 64-byte block (kCandidates), or
// reaches the text's NUL (kEnd, with the last block's candidates), or reaches stop, a
// 64-aligned address or null for none (kStopped). The caller must have checked that the
// CPU has the instruction set (cpu_features.h) and that every pattern has two bytes.
#pragma once

#include "lookup/scan_probes.h"
#include "lookup/x86/cpu_features.h"

#if QUORVEL_X86

namespace quorvel::lookup::x86 {

BlockScan ScanSse2(const unsigned char *from, const unsigned char *stop, const ProbeSet &set);
BlockScan ScanAvx2(const unsigned char *from, const unsigned char *stop, const ProbeSet &set);
BlockScan ScanAvx512(const unsigned char *from, const unsigned char *stop, const ProbeSet &set);

}  // namespace quorvel::lookup::x86

#endif
