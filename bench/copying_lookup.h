// copying_lookup.h - a copying reference lookup, kept only as the benchmarks' yardstick.
//
// It does what a straightforward implementation of the plug-in does on every call: copy
// the whole list twice, upper-case one copy byte by byte, search it with std::string
// find and rfind, cut the value from the other copy, convert it from UTF-8, decode the
// entities in five passes and copy it out. It is not the product and is not tested for
// the product's departures; the benchmark lists give both the same values.
#pragma once

#include <cstdint>

namespace quorvel::bench {

// Returns the value's length (written to out with a NUL, cut to outSize - 1), or -512 /
// -513 like the plug-in.
int32_t CopyingExtractField(const char *listText, const char *crc, int32_t crcKind, char *out,
                            int32_t outSize, const char *fieldTag);

}  // namespace quorvel::bench
