// scan_avx512.cpp - the candidate scan, 64 bytes at a time with AVX-512BW.
//
// The same steps as scan_kernel.h (read its notes on page safety: they hold here word for
// word, with one vector per 64-byte block). A comparison into a mask register runs on one
// port only, which would set the pace, so the anchors of a pattern are not compared one by
// one: each anchor's load is XORed with its byte and the differences ORed together, three
// inputs to one ternary-logic instruction, and one test per pattern asks which positions
// differ in no bit but the letter-case bit 0x20.
#include "lookup/x86/scan_x86.h"

#if QUORVEL_X86

#if defined(__AVX__)
#error "build the plug-in without -mavx: the AVX-512 path is chosen at run time"
#endif

#include <immintrin.h>

#if defined(__clang__) || defined(__GNUC__)
#define QS_NO_ASAN __attribute__((no_sanitize_address))
#else
#define QS_NO_ASAN
#endif

#if defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
#define QS_ENTRY __attribute__((force_align_arg_pointer))
#else
#define QS_ENTRY
#endif

#define QS_ATTRIBUTES QUORVEL_TARGET("avx512f,avx512bw")

namespace quorvel::lookup::x86 {

namespace {

struct VecProbe {
  __m512i first, second, third, fourth;
  size_t thirdAt;
};

struct VecProbes {
  VecProbe patterns[2];
  __m512i notFold, question, greater, dash, eight;
};

QS_ATTRIBUTES QS_NO_ASAN inline __m512i Load(const unsigned char *p) { return _mm512_load_si512(p); }
QS_ATTRIBUTES QS_NO_ASAN inline __m512i LoadU(const unsigned char *p) { return _mm512_loadu_si512(p); }
QS_ATTRIBUTES inline __m512i Splat(unsigned char c) { return _mm512_set1_epi8(static_cast<char>(c)); }

QS_ATTRIBUTES inline VecProbes Broadcast(const ProbeSet &set) {
  VecProbes v;
  for (int i = 0; i < 2; ++i) {
    const Probe &p = set.patterns[i < set.patternCount ? i : 0];
    v.patterns[i] = {Splat(p.first), Splat(p.second), Splat(p.third), Splat(p.fourth), p.thirdAt};
  }
  v.notFold = Splat(static_cast<unsigned char>(~kFoldBit));
  v.question = Splat('?' | kFoldBit);
  v.greater = Splat('>' | kFoldBit);
  v.dash = Splat('-' | kFoldBit);
  v.eight = Splat('8' | kFoldBit);
  return v;
}

// (a ^ b) | c
QS_ATTRIBUTES inline __m512i XorOr(__m512i a, __m512i b, __m512i c) {
  return _mm512_ternarylogic_epi32(a, b, c, 0xBE);
}

// Positions where the differences are zero but for the letter-case bit.
QS_ATTRIBUTES inline __mmask64 Agree(__m512i differences, const VecProbes &s) {
  return _mm512_testn_epi8_mask(differences, s.notFold);
}

QS_ATTRIBUTES inline uint64_t ToBits(__mmask64 m) {
#if defined(__x86_64__) || defined(_M_X64)
  return static_cast<uint64_t>(m);
#else
  // No 64-bit general register in a 32-bit build: the mask goes through memory.
  uint64_t bits;
  _store_mask64(reinterpret_cast<__mmask64 *>(&bits), m);
  return bits;
#endif
}

// The candidates among the 64 positions at p (aligned). The anchors beyond the first are
// unaligned loads; they lie in this block and the next, whose page the caller has shown
// to be readable.
template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline __mmask64 Candidates(const unsigned char *p, const VecProbes &s) {
  const __m512i at0 = Load(p);
  const __m512i at1 = LoadU(p + 1);
  __mmask64 c[Patterns + 2];
  int n = 0;
  for (int i = 0; i < Patterns; ++i) {
    const VecProbe &q = s.patterns[i];
    __m512i d = XorOr(at1, q.second, _mm512_xor_si512(at0, q.first));
    d = XorOr(LoadU(p + q.thirdAt), q.third, d);
    d = XorOr(LoadU(p + q.thirdAt + 1), q.fourth, d);
    c[n++] = Agree(d, s);
  }
  if (Declaration) {
    c[n++] = Agree(XorOr(at1, s.greater, _mm512_xor_si512(at0, s.question)), s);
    c[n++] = Agree(XorOr(at1, s.eight, _mm512_xor_si512(at0, s.dash)), s);
  }
  __mmask64 all = c[0];
  for (int i = 1; i < n; ++i) all = _kor_mask64(all, c[i]);
  return all;
}

QS_ATTRIBUTES QS_NO_ASAN inline __mmask64 NulMask(const unsigned char *block) {
  const __m512i v = Load(block);
  return _mm512_testn_epi8_mask(v, v);
}

// Near the NUL the anchors past the first may lie in a page that cannot be read, so only
// the first anchor filters there.
template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline uint64_t FirstAnchorBits(const unsigned char *block,
                                                          const VecProbes &s) {
  const __m512i at0 = Load(block);
  uint64_t bits = 0;
  for (int i = 0; i < Patterns; ++i) {
    bits |= ToBits(Agree(_mm512_xor_si512(at0, s.patterns[i].first), s));
  }
  if (Declaration) {
    bits |= ToBits(Agree(_mm512_xor_si512(at0, s.question), s)) |
            ToBits(Agree(_mm512_xor_si512(at0, s.dash), s));
  }
  return bits;
}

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
  if (ToBits(NulMask(next)) != 0) {
    // The text ends in the next 64 bytes: the far anchors of this block's last positions
    // may lie past its end, so the first anchor alone filters here too, and the next call
    // starts with the last block.
    *out = {BlockScan::kCandidates, block, FirstAnchorBits<Patterns, Declaration>(block, s) & live,
            next};
    return true;
  }
  const uint64_t bits = ToBits(Candidates<Patterns, Declaration>(block, s)) & live;
  if (bits != 0) {
    *out = {BlockScan::kCandidates, block, bits, next};
    return true;
  }
  return false;
}

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN BlockScan Scan(const unsigned char *from, const unsigned char *stop,
                                        const VecProbes &s) {
  const unsigned skip = static_cast<unsigned>(reinterpret_cast<uintptr_t>(from) & 63);
  const unsigned char *block = from - skip;
  const uint64_t nul = ToBits(NulMask(block)) & (~uint64_t{0} << skip);
  if (nul != 0) return Last<Patterns, Declaration>(block, skip, s);
  if (block == stop) return {BlockScan::kStopped, nullptr, 0, from};
  BlockScan out;
  // The first block apart, for its positions before `from`; the loop then keeps nothing
  // but mask registers and leaves at the first block that needs a closer look.
  if (Settle<Patterns, Declaration>(block, ~uint64_t{0} << skip, s, &out)) return out;
  for (;;) {
    block += 64;
    if (block == stop) return {BlockScan::kStopped, nullptr, 0, block};
    const __mmask64 nextNul = NulMask(block + 64);
    const __mmask64 c = Candidates<Patterns, Declaration>(block, s);
    if (!_kortestz_mask64_u8(c, nextNul) &&
        Settle<Patterns, Declaration>(block, ~uint64_t{0}, s, &out)) {
      return out;
    }
  }
}

}  // namespace

QS_ATTRIBUTES QS_ENTRY QS_NO_ASAN BlockScan ScanAvx512(const unsigned char *from,
                                                         const unsigned char *stop,
                                                         const ProbeSet &set) {
  const VecProbes s = Broadcast(set);
  const int n = set.patternCount;
  if (set.declaration) {
    if (n == 0) return Scan<0, true>(from, stop, s);
    if (n == 1) return Scan<1, true>(from, stop, s);
    return Scan<2, true>(from, stop, s);
  }
  if (n <= 1) return Scan<1, false>(from, stop, s);
  return Scan<2, false>(from, stop, s);
}

}  // namespace quorvel::lookup::x86

#endif  // QUORVEL_X86
