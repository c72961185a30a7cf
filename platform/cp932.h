// cp932.h - the code-page-932 tables: the portable converter's, and what reading back adds.
#pragma once

#include <cstdint>

namespace quorvel::platform {

// The bytes Windows writes for one UTF-16 code unit in code page 932: a value below 0x100
// is one byte, any other a lead byte (high half) and a trail byte (low half). A unit that
// the code page lacks, and every surrogate on its own, gives the default character 0x3F.
std::uint16_t Cp932FromUnit(char16_t unit);

// True when the unit's bytes convert back to the same unit: neither the default character
// nor a one-way best-fit (U+00E9 gives 'e'). Reading code page 932 back as text is the
// inverse of exactly these pairs.
bool Cp932RoundTrips(char16_t unit);

// Windows reads some double-byte codes that it never writes: the duplicates among the NEC
// row 13, the NEC-selected IBM extensions (lead bytes ED, EE) and the IBM extensions (FA to
// FC). Each reads as the same character as its twin, the code Windows writes for that
// character. The twin of such a code (lead << 8 | trail); 0 for every other code.
std::uint16_t Cp932TwinOf(std::uint16_t code);

}  // namespace quorvel::platform
