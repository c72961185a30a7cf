// scan_avx512.cpp - the candidate scan, 64 bytes at a time with AVX-512BW.
//
// The steps are scan_steps.h's, with one vector per 64-byte block. A comparison into a mask
// register runs on one port only, which would set the pace, so the anchors of a pattern are
// not compared one by one: each anchor's load is XORed with its byte and the differences
// ORed together, three inputs to one ternary-logic instruction, and one test for all the
// patterns asks which positions differ in no bit but the letter-case bit 0x20.
#include "lookup/x86/scan_x86.h"

#if QUORVEL_X86

#if defined(__AVX__)
#error "build the plug-in without -mavx: the AVX-512 path is chosen at run time"
#endif

#include <immintrin.h>

#include "lookup/x86/scan_attributes.h"

#define QS_ATTRIBUTES QUORVEL_TARGET("avx512f,avx512bw")
#define QS_NAME ScanAvx512

namespace quorvel::lookup::x86 {

namespace {

struct VecProbe {
  __m512i first, third, fourth;
  size_t thirdAt;
};

struct VecProbes {
  VecProbe patterns[2];
  __m512i notFold, fold;
  __m512i beforeSet, beforeXor, afterSet, afterXor;  // the declaration pair's two sets
};

QS_ATTRIBUTES QS_NO_ASAN inline __m512i Load(const unsigned char *p) { return _mm512_load_si512(p); }
QS_ATTRIBUTES QS_NO_ASAN inline __m512i LoadU(const unsigned char *p) { return _mm512_loadu_si512(p); }
QS_ATTRIBUTES inline __m512i Splat(unsigned char c) { return _mm512_set1_epi8(static_cast<char>(c)); }

QS_ATTRIBUTES inline VecProbes Broadcast(const ProbeSet &set) {
  VecProbes v;
  for (int i = 0; i < 2; ++i) {
    const Probe &p = set.patterns[i < set.patternCount ? i : 0];
    v.patterns[i] = {Splat(p.first), Splat(p.third), Splat(p.fourth), p.thirdAt};
  }
  v.notFold = Splat(static_cast<unsigned char>(~kFoldBit));
  v.fold = Splat(kFoldBit);
  v.beforeSet = Splat(kDeclarationBeforeSet);
  v.beforeXor = Splat(kDeclarationBeforeAll ^ kFoldBit);
  v.afterSet = Splat(kDeclarationAfterSet);
  v.afterXor = Splat(kDeclarationAfterAll ^ kFoldBit);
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

// The candidates among the 64 positions at p (aligned). The anchors past the first are
// unaligned loads; they lie in this block and the next, whose page the caller has shown
// to be readable.
//
// The patterns' differences are combined into one vector and one test: each carries the
// letter-case bit, so that a position agrees with a pattern where its difference comes to
// that bit alone, and the least of them tells whether any pattern agrees. The declaration
// pair's two sets (scan_probes.h) come to that bit alone where (b | set) ^ (all ^ 0x20) is
// taken: one ternary-logic instruction each.
template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline __mmask64 Candidates(const unsigned char *p, const VecProbes &s) {
  const __m512i at0 = Load(p);
  __m512i least = _mm512_setzero_si512();
  if (Declaration) {
    // 0x56: (a | b) ^ c
    const __m512i before = _mm512_ternarylogic_epi32(at0, s.beforeSet, s.beforeXor, 0x56);
    const __m512i after = _mm512_ternarylogic_epi32(LoadU(p + 1), s.afterSet, s.afterXor, 0x56);
    least = _mm512_or_si512(before, after);
  }
  for (int i = 0; i < Patterns; ++i) {
    const VecProbe &q = s.patterns[i];
    // Alone, a pattern is tested as it is; a 32-bit build has eight vector registers, and
    // the case bit would take one in the loop that serves every list with a declaration.
    const bool combined = Declaration || Patterns > 1;
    __m512i d = combined ? XorOr(at0, q.first, s.fold) : _mm512_xor_si512(at0, q.first);
    d = XorOr(LoadU(p + q.thirdAt), q.third, d);
    d = XorOr(LoadU(p + q.thirdAt + 1), q.fourth, d);
    least = Declaration || i > 0 ? _mm512_min_epu8(least, d) : d;
  }
  return Agree(least, s);
}

// The same candidates for one pattern whose third anchor lies 8 bytes on (a key of an
// 8-character CRC), or for the declaration pair alone (the rest of a list without one),
// from the block's and the next block's aligned loads alone: the bytes 1, 8 and 9 on are
// taken by shuffles within the two vectors. Unaligned 64-byte loads each
// span two cache lines; where the text comes from the L3 cache they, not the comparisons,
// set the pace.
constexpr size_t kShiftedThirdAt = 8;

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline __mmask64 CandidatesShifted(__m512i at0, __m512i next,
                                                            const VecProbes &s) {
  static_assert(Patterns == 1 || (Patterns == 0 && Declaration), "one pattern, or the pair alone");
  const VecProbe &q = s.patterns[0];
  // Bytes 16 to 79 of the two blocks; each 16-byte lane of it follows the same lane of at0.
  // (The form with a mask of all lanes: GCC 12 warns of the unmasked one's undefined source.)
  const __m512i ahead = _mm512_maskz_alignr_epi32(0xFFFF, next, at0, 4);
  __m512i least = _mm512_setzero_si512();
  if (Declaration) {
    const __m512i at1 = _mm512_alignr_epi8(ahead, at0, 1);
    // 0x56: (a | b) ^ c
    least = _mm512_or_si512(_mm512_ternarylogic_epi32(at0, s.beforeSet, s.beforeXor, 0x56),
                            _mm512_ternarylogic_epi32(at1, s.afterSet, s.afterXor, 0x56));
  }
  if (Patterns == 0) return Agree(least, s);
  __m512i d = Declaration ? XorOr(at0, q.first, s.fold) : _mm512_xor_si512(at0, q.first);
  d = XorOr(_mm512_alignr_epi8(ahead, at0, kShiftedThirdAt), q.third, d);
  d = XorOr(_mm512_alignr_epi8(ahead, at0, kShiftedThirdAt + 1), q.fourth, d);
  return Agree(Declaration ? _mm512_min_epu8(least, d) : d, s);
}

QS_ATTRIBUTES QS_NO_ASAN inline uint64_t NulBits(const unsigned char *block) {
  const __m512i v = Load(block);
  return ToBits(_mm512_testn_epi8_mask(v, v));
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
    bits |= ToBits(Agree(_mm512_ternarylogic_epi32(at0, s.beforeSet, s.beforeXor, 0x56), s));
  }
  return bits;
}

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline uint64_t CandidateBits(const unsigned char *block,
                                                        const VecProbes &s) {
  return ToBits(Candidates<Patterns, Declaration>(block, s));
}

// The loop's one test, in mask registers only (a 32-bit build has no 64-bit general
// register to move a mask into).
template <int Patterns, bool Declaration, bool Shifted>
QS_ATTRIBUTES QS_NO_ASAN inline bool MayHold(const unsigned char *block, const VecProbes &s) {
  const __m512i next = Load(block + 64);
  __mmask64 candidates;
  if constexpr (Shifted) {
    candidates = CandidatesShifted<Patterns, Declaration>(Load(block), next, s);
  } else {
    candidates = Candidates<Patterns, Declaration>(block, s);
  }
  return !_kortestz_mask64_u8(candidates, _mm512_testn_epi8_mask(next, next));
}

}  // namespace

#include "lookup/x86/scan_steps.h"

}  // namespace quorvel::lookup::x86

#endif  // QUORVEL_X86
