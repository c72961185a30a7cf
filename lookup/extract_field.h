// extract_field.h - the one routine through which every getter reads the game list.
#pragma once

#include <cstdint>
#include <string_view>

#include "lookup/candidate_scan.h"

namespace quorvel {

// Finds the entry whose key element (keyTag, e.g. "ROMCRC") holds crc, takes the text of
// its fieldTag element, converts it from UTF-8 to the ANSI code page when the list
// declares UTF-8, decodes the XML entities and hands it over by CopyOutResult.
//
// The tags are given in upper case; entryTag is the whole marker ("<GAME>"). The list is
// matched in place without regard to ASCII case and is never modified or copied.
// Returns the CopyOutResult length, QUORVEL_KEY_NOT_FOUND (no key element holds the CRC,
// or listText or crc is null) or QUORVEL_FIELD_NOT_FOUND (no entry marker at or before
// the key, or the element is not wholly inside the entry, which ends at the next entry
// marker). Nothing is written on a negative result.
int32_t ExtractField(const char *listText, const char *crc, int32_t crcKind, char **out,
                     int32_t outSize, std::string_view fieldTag, std::string_view keyTag,
                     std::string_view entryTag);

// The same along one scan path, for the tests, the fuzzer and the benchmarks, which
// compare the paths; the exports always take ScanPath::kChosen. The path must be one
// this CPU can run (ScanPathAvailable). nearBytes: how much of the text the scans treat
// as in the L2 cache (ScanContext::NearBytes), lower in tests of short texts.
int32_t ExtractFieldAlong(lookup::ScanPath path, const char *listText, const char *crc,
                          int32_t crcKind, char **out, int32_t outSize, std::string_view fieldTag,
                          std::string_view keyTag, std::string_view entryTag,
                          size_t nearBytes = lookup::ScanContext::kNearBytes);

}  // namespace quorvel
