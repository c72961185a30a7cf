// scan_probes.h - what a vector scan of the list looks for, and what it hands back.
//
// A scan does not find matches; it finds candidates: positions whose bytes agree with a
// pattern at a few fixed distances (its anchors), so that the caller verifies only a
// rare handful with MatchesAt. A pattern has four anchors: its first two bytes and two
// adjacent ones further in (for a key, the CRC's last character and the '<' after it).
// The vector scans test the first and the two far ones: three bytes at fixed distances, a
// value of exactly the CRC's length that ends like the key, seldom agree by chance,
// whatever values a list holds, where a single byte pair such as '>' and a digit would
// let through every number. The portable scan tests the first two.
//
// Anchors compare bytes with 0x20 set on both sides, which folds ASCII letter case. It
// also lets through a byte that differs from the anchor in that bit alone (a control
// character for a digit or a sign); such a candidate is only ever a false one, which
// MatchesAt rejects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvel::lookup {

constexpr unsigned char kFoldBit = 0x20;
// The farthest anchor: a vector load at a block's last position plus this stays inside
// the next 64 bytes, whose page the scan has already shown to be readable.
constexpr size_t kMaxAnchor = 64;

// One pattern: its bytes at 0, 1, thirdAt and thirdAt + 1, each with kFoldBit set.
struct Probe {
  unsigned char first, second, third, fourth;
  uint8_t thirdAt;  // thirdAt + 1 <= kMaxAnchor
};

// Builds the probe of a pattern of two bytes or more, its third anchor at thirdAt
// (clamped so that the anchors lie inside the pattern and within reach).
Probe MakeProbe(std::string_view pattern, size_t thirdAt);

// The pair "?>" and "-8" that end the XML declaration and end "UTF-8", as the vector scans
// look for them: a byte b with (b | kDeclarationBeforeSet) == kDeclarationBeforeAll ('?',
// '-', '/', '=' and four control bytes), then one with (b | kDeclarationAfterSet) ==
// kDeclarationAfterAll ('>', '8', '<', ':' and four more). Two sets cost less than two
// patterns; the crossed pairs and the others ("/>", or "/8" in a date) are rare, and the
// declaration test throws them out.
constexpr unsigned char kDeclarationBeforeSet = 0x32, kDeclarationBeforeAll = 0x3F;
constexpr unsigned char kDeclarationAfterSet = 0x26, kDeclarationAfterAll = 0x3E;

// Up to two patterns, and optionally the declaration pair (the declaration test rides
// along with the key search). Two patterns must share their first byte, as the two forms
// of a key do ('>').
struct ProbeSet {
  Probe patterns[2];
  int patternCount = 0;
  bool declaration = false;
  // Where a path may stop assuming that the text is in the L2 cache (an address; the
  // scan sets it): the AVX-512 path's shuffled filter pays only on text from further out.
  uintptr_t farFrom = 0;
};

// What one run of a scan kernel found.
struct BlockScan {
  enum State { kCandidates, kEnd, kStopped };
  State state;
  const unsigned char *block;  // kCandidates, kEnd: 64-aligned; bit i of bits is block + i
  uint64_t bits;               // candidates, lowest first (none past the text's NUL)
  const unsigned char *resume; // kCandidates, kStopped: the first position not yet scanned
};

// The bytes that may start a candidate (1) and the NUL (2), for the portable scan.
struct FirstBytes {
  FirstBytes() = default;
  explicit FirstBytes(const ProbeSet &probes);
  unsigned char marks[256];
};

// The portable scan: every position whose first two bytes agree with a probe's first two
// anchors (positions from `from`, within the 64 bytes of `from`'s block). The reference
// for the vector kernels, and the path of a CPU without SSE2.
BlockScan ScanBlockScalar(const unsigned char *from, const ProbeSet &probes,
                          const FirstBytes &first);

}  // namespace quorvel::lookup
