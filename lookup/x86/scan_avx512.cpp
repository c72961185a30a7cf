// scan_avx512.cpp - the candidate scan, 64 bytes at a time with AVX-512BW.
//
// The same steps as scan_kernel.h (read its notes on page safety: they hold here word for
// word, with one vector per 64-byte block), but every comparison lands in a mask register
// and each anchor's comparison is masked by the one before, so that a pattern costs one
// compare per anchor and no vector logic.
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
  __m512i fold, question, greater, dash, eight;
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
  v.fold = Splat(kFoldBit);
  v.question = Splat('?' | kFoldBit);
  v.greater = Splat('>' | kFoldBit);
  v.dash = Splat('-' | kFoldBit);
  v.eight = Splat('8' | kFoldBit);
  return v;
}

// The candidates among the 64 positions at p (aligned). Each pair of adjacent anchors is
// compared on one load and joined by shifting the second anchor's mask: that costs a
// mask shift instead of a second load, which for 64 bytes would nearly always split a
// cache line. The last position's second anchor lies in the next block and is let
// through untested; verification decides such a candidate.
//
// A comparison into a mask register runs on one port only, which sets the pace here, so
// comparisons are shared: the patterns have one first byte (the keys' '>'), and two
// bytes looked for at the same place take one comparison of the lesser of their
// differences (zero where either matches: a wider filter, never a narrower one).
//
// A 64-bit build joins the masks in general registers, where shifts and ands are cheaper.
// A 32-bit build has no 64-bit general register: there the masks stay in mask registers
// (the k-register instructions), as a round trip through memory on every block would
// cost more than the comparisons.
#if defined(__x86_64__) || defined(_M_X64)
using Mask = uint64_t;
QS_ATTRIBUTES inline Mask And(Mask a, Mask b) { return a & b; }
QS_ATTRIBUTES inline Mask Or(Mask a, Mask b) { return a | b; }
QS_ATTRIBUTES inline Mask NextOf(Mask m) { return m >> 1; }
QS_ATTRIBUTES inline bool Neither(Mask a, Mask b) { return (a | b) == 0; }
QS_ATTRIBUTES inline uint64_t ToBits(Mask m) { return m; }
QS_ATTRIBUTES inline Mask LastPosition() { return uint64_t{1} << 63; }
#else
using Mask = __mmask64;
QS_ATTRIBUTES inline Mask And(Mask a, Mask b) { return _kand_mask64(a, b); }
QS_ATTRIBUTES inline Mask Or(Mask a, Mask b) { return _kor_mask64(a, b); }
QS_ATTRIBUTES inline Mask NextOf(Mask m) { return _kshiftri_mask64(m, 1); }
QS_ATTRIBUTES inline bool Neither(Mask a, Mask b) { return _kortestz_mask64_u8(a, b) != 0; }
QS_ATTRIBUTES inline uint64_t ToBits(Mask m) {
  uint64_t bits;
  _store_mask64(reinterpret_cast<__mmask64 *>(&bits), m);
  return bits;
}
QS_ATTRIBUTES inline Mask LastPosition() {
  const __m512i zero = _mm512_setzero_si512();
  return _kshiftli_mask64(_mm512_cmpeq_epi8_mask(zero, zero), 63);
}
#endif

QS_ATTRIBUTES inline Mask Either(__m512i v, __m512i a, __m512i b) {
  const __m512i d = _mm512_min_epu8(_mm512_xor_si512(v, a), _mm512_xor_si512(v, b));
  return _mm512_testn_epi8_mask(d, d);
}

// first & ((second >> 1) | lastPosition)
QS_ATTRIBUTES inline Mask WithNext(Mask first, Mask second, Mask lastPosition) {
  return And(first, Or(NextOf(second), lastPosition));
}

#if defined(__x86_64__) || defined(_M_X64)
template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline Mask Candidates(const unsigned char *p, const VecProbes &s,
                                                Mask lastPosition) {
  const __m512i at0 = _mm512_or_si512(Load(p), s.fold);
  Mask c = 0;
  if (Patterns > 0) {
    const Mask second = Patterns == 2
                            ? Either(at0, s.patterns[0].second, s.patterns[1].second)
                            : _mm512_cmpeq_epi8_mask(at0, s.patterns[0].second);
    const Mask head =
        WithNext(_mm512_cmpeq_epi8_mask(at0, s.patterns[0].first), second, lastPosition);
    for (int i = 0; i < Patterns; ++i) {
      const VecProbe &q = s.patterns[i];
      const __m512i atThird = _mm512_or_si512(LoadU(p + q.thirdAt), s.fold);
      const Mask tail = WithNext(_mm512_cmpeq_epi8_mask(atThird, q.third),
                                 _mm512_cmpeq_epi8_mask(atThird, q.fourth), lastPosition);
      c |= head & tail;
    }
  }
  if (Declaration) {
    // "?>" and "-8", let through as any of the four pairs of those bytes.
    c |= WithNext(Either(at0, s.question, s.dash), Either(at0, s.greater, s.eight), lastPosition);
  }
  return c;
}
#else
// Mask shifts and logic would compete with the comparisons for one port here, so each
// anchor is loaded where it lies (unaligned) and compared under the mask of the anchors
// before it: one comparison per anchor and no mask logic at all.
template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline Mask Candidates(const unsigned char *p, const VecProbes &s,
                                                Mask) {
  const __m512i at0 = _mm512_or_si512(Load(p), s.fold);
  const __m512i at1 = _mm512_or_si512(LoadU(p + 1), s.fold);
  Mask c = _mm512_testn_epi8_mask(s.fold, s.fold);  // none: fold has no zero byte
  if (Patterns > 0) {
    const Mask first = _mm512_cmpeq_epi8_mask(at0, s.patterns[0].first);
    const Mask head = Patterns == 2
                          ? _mm512_mask_testn_epi8_mask(
                                first,
                                _mm512_min_epu8(_mm512_xor_si512(at1, s.patterns[0].second),
                                                _mm512_xor_si512(at1, s.patterns[1].second)),
                                _mm512_set1_epi8(-1))
                          : _mm512_mask_cmpeq_epi8_mask(first, at1, s.patterns[0].second);
    for (int i = 0; i < Patterns; ++i) {
      const VecProbe &q = s.patterns[i];
      Mask m = _mm512_mask_cmpeq_epi8_mask(head, _mm512_or_si512(LoadU(p + q.thirdAt), s.fold),
                                           q.third);
      m = _mm512_mask_cmpeq_epi8_mask(m, _mm512_or_si512(LoadU(p + q.thirdAt + 1), s.fold),
                                      q.fourth);
      c = Or(c, m);
    }
  }
  if (Declaration) {
    c = Or(c, _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(at0, s.question), at1, s.greater));
    c = Or(c, _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(at0, s.dash), at1, s.eight));
  }
  return c;
}
#endif

QS_ATTRIBUTES QS_NO_ASAN inline Mask NulMask(const unsigned char *block) {
  const __m512i v = Load(block);
  return _mm512_testn_epi8_mask(v, v);
}

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline BlockScan Last(const unsigned char *block, unsigned skip,
                                                uint64_t nul, const VecProbes &s) {
  const __m512i at0 = _mm512_or_si512(Load(block), s.fold);
  uint64_t bits = 0;
  for (int i = 0; i < Patterns; ++i) {
    bits |= ToBits(_mm512_cmpeq_epi8_mask(at0, s.patterns[i].first));
  }
  if (Declaration) {
    bits |= ToBits(_mm512_cmpeq_epi8_mask(at0, s.question)) |
            ToBits(_mm512_cmpeq_epi8_mask(at0, s.dash));
  }
  const uint64_t beforeNul = (nul & (0 - nul)) - 1;
  return {BlockScan::kEnd, block, bits & beforeNul & (~uint64_t{0} << skip), nullptr};
}

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN BlockScan Scan(const unsigned char *from, const unsigned char *stop,
                                        const VecProbes &s) {
  const unsigned skip = static_cast<unsigned>(reinterpret_cast<uintptr_t>(from) & 63);
  const unsigned char *block = from - skip;
  const uint64_t nul = ToBits(NulMask(block)) & (~uint64_t{0} << skip);
  if (nul != 0) return Last<Patterns, Declaration>(block, skip, nul, s);
  const Mask lastPosition = LastPosition();
  uint64_t live = ~uint64_t{0} << skip;
  for (;;) {
    if (block == stop) return {BlockScan::kStopped, nullptr, 0, block < from ? from : block};
    const unsigned char *next = block + 64;
    const Mask nextNul = NulMask(next);
    const Mask c = Candidates<Patterns, Declaration>(block, s, lastPosition);
    if (!Neither(c, nextNul)) {
      const uint64_t bits = ToBits(c) & live;
      if (bits != 0) return {BlockScan::kCandidates, block, bits, next};
      const uint64_t nextBits = ToBits(nextNul);
      if (nextBits != 0) return Last<Patterns, Declaration>(next, 0, nextBits, s);
    }
    live = ~uint64_t{0};
    block = next;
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
