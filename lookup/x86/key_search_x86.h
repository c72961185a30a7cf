// key_search_x86.h - the key searches compiled for SSE2 and AVX2.
//
// Same contract as FindKey; the caller must have checked that the CPU has the
// instruction set (DetectCpuFeatures) and that KeyFilterApplies to the keys.
#pragma once

#include "lookup/key_search.h"
#include "lookup/x86/cpu_features.h"

#if QUORVEL_X86

namespace quorvel::lookup::x86 {

KeyMatch FindKeySse2(const char *text, const KeyForms &keys);
KeyMatch FindKeyAvx2(const char *text, const KeyForms &keys);

}  // namespace quorvel::lookup::x86

#endif
