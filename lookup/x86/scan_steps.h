// scan_steps.h - the steps of a vector candidate scan, the same for every instruction set;
// included at the end of a kernel file, inside namespace quorvel::lookup::x86.
//
// The kernel file defines QS_NAME (the entry point), QS_ATTRIBUTES (its target) and, in an
// anonymous namespace of quorvel::lookup::x86:
//   VecProbes Broadcast(const ProbeSet &)          the probes' bytes in vectors
//   uint64_t NulBits(block)                         the NUL bytes of 64 aligned bytes
//   uint64_t FirstAnchorBits<P, D>(block, s)        positions whose first anchor agrees
//   uint64_t CandidateBits<P, D>(block, s)          positions whose every anchor agrees
//   bool MayHold<P, D, S>(block, s)                 a candidate in block, or a NUL in the
//                                                   64 bytes after it: the one branch of
//                                                   the loop; with S, for one pattern whose
//                                                   third anchor lies kShiftedThirdAt on, or
//                                                   the declaration pair alone (0: no such
//                                                   test)
// P is the number of patterns (0 to 2), D whether the declaration pair rides along.
//
// One step covers 64 aligned bytes. Its candidates need the anchors of every position in
// it, which lie up to kMaxAnchor bytes further on, so each step also tests the next 64
// bytes for the NUL, in the same branch. Near the NUL the anchors past the first may lie
// past the end of the text, so there only the first anchor filters.
//
// Page safety. Every aligned 64-byte block lies inside one page. The first block holds the
// scan's first position, so its page is readable although the block may begin before it.
// A block is loaded only when the one before it holds no NUL at a scanned position: the
// NUL, and so the text, goes on into it, and its page is readable. The unaligned anchor
// loads of a step lie in its block and the next 64 bytes, both so shown readable. Bytes
// read before the first position or after the NUL never yield a candidate.

namespace {

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline BlockScan Last(const unsigned char *block, unsigned skip,
                                                const VecProbes &s) {
  // The NUL's place by reading up to it, not from the vector mask, which only said that
  // it lies in this block: the bytes after it may be past the end of the host's
  // allocation, and a checker such as valgrind would count every bit as depending on them.
  unsigned end = skip;
  while (block[end] != '\0') ++end;
  const uint64_t beforeNul = (uint64_t{1} << end) - 1;
  const uint64_t bits = FirstAnchorBits<Patterns, Declaration>(block, s);
  return {BlockScan::kEnd, block, bits & beforeNul & (~uint64_t{0} << skip), nullptr};
}

// One block whose 64 bytes hold no NUL at or after `from`: true with its candidates, or
// false when it has none (the scan goes on).
template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline bool Settle(const unsigned char *block, uint64_t live,
                                            const VecProbes &s, BlockScan *out) {
  const unsigned char *next = block + 64;
  if (NulBits(next) != 0) {
    // The text ends in the next 64 bytes: the far anchors of this block's last positions
    // may lie past its end, so the first anchor alone filters here too, and the next call
    // starts with the last block.
    *out = {BlockScan::kCandidates, block, FirstAnchorBits<Patterns, Declaration>(block, s) & live,
            next};
    return true;
  }
  const uint64_t bits = CandidateBits<Patterns, Declaration>(block, s) & live;
  if (bits == 0) return false;
  *out = {BlockScan::kCandidates, block, bits, next};
  return true;
}

template <int Patterns, bool Declaration, bool Shifted = false>
QS_ATTRIBUTES QS_NO_ASAN BlockScan Scan(const unsigned char *from, const unsigned char *stop,
                                        const VecProbes &s) {
  const unsigned skip = static_cast<unsigned>(reinterpret_cast<uintptr_t>(from) & 63);
  const unsigned char *block = from - skip;
  if ((NulBits(block) & (~uint64_t{0} << skip)) != 0) {
    return Last<Patterns, Declaration>(block, skip, s);
  }
  if (block == stop) return {BlockScan::kStopped, nullptr, 0, from};
  BlockScan out;
  // The first block apart, for its positions before `from`; the loop then leaves only at
  // a block that needs a closer look, which Settle takes again from the start.
  if (Settle<Patterns, Declaration>(block, ~uint64_t{0} << skip, s, &out)) return out;
  for (;;) {
    block += 64;
    if (block == stop) return {BlockScan::kStopped, nullptr, 0, block};
    if (MayHold<Patterns, Declaration, Shifted>(block, s) &&
        Settle<Patterns, Declaration>(block, ~uint64_t{0}, s, &out)) {
      return out;
    }
  }
}

// One pattern (or none) with the declaration pair, with the shuffled test or without it.
template <bool Shifted>
QS_ATTRIBUTES QS_NO_ASAN inline BlockScan ScanShiftable(const unsigned char *from,
                                                         const unsigned char *stop,
                                                         const VecProbes &s, const ProbeSet &set) {
  if (set.patternCount == 0) return Scan<0, true, Shifted>(from, stop, s);
  return Scan<1, true, Shifted>(from, stop, s);
}

}  // namespace

QS_ATTRIBUTES QS_ENTRY QS_NO_ASAN BlockScan QS_NAME(const unsigned char *from,
                                                      const unsigned char *stop,
                                                      const ProbeSet &set) {
  const VecProbes s = Broadcast(set);
  const int n = set.patternCount;
  // The shuffled test only while the declaration test rides along, and only on text from
  // beyond the L2 cache (ProbeSet::farFrom): there it saves the unaligned loads' second
  // cache lines; in L2 it costs more than they do, and for a key alone the measurements
  // came out even.
  if constexpr (kShiftedThirdAt != 0) {
    if (set.declaration && (n == 0 || (n == 1 && set.patterns[0].thirdAt == kShiftedThirdAt))) {
      const uintptr_t farFrom = (set.farFrom + 63) & ~uintptr_t{63};
      if (reinterpret_cast<uintptr_t>(from) < farFrom) {
        const unsigned char *nearEnd = reinterpret_cast<const unsigned char *>(farFrom);
        if (stop != nullptr && stop <= nearEnd) return ScanShiftable<false>(from, stop, s, set);
        const BlockScan r = ScanShiftable<false>(from, nearEnd, s, set);
        if (r.state != BlockScan::kStopped) return r;
        from = r.resume;
      }
      return ScanShiftable<true>(from, stop, s, set);
    }
  }
  if (set.declaration) {
    if (n == 0) return Scan<0, true>(from, stop, s);
    if (n == 1) return Scan<1, true>(from, stop, s);
    return Scan<2, true>(from, stop, s);
  }
  if (n <= 1) return Scan<1, false>(from, stop, s);
  return Scan<2, false>(from, stop, s);
}

#undef QS_NO_ASAN
#undef QS_UNROLL
#undef QS_ENTRY
