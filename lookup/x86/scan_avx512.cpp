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
QS_ATTRIBUTES inline uint64_t Either(__m512i v, __m512i a, __m512i b) {
  const __m512i d = _mm512_min_epu8(_mm512_xor_si512(v, a), _mm512_xor_si512(v, b));
  return _mm512_testn_epi8_mask(d, d);
}

QS_ATTRIBUTES inline uint64_t WithNext(uint64_t first, uint64_t second) {
  constexpr uint64_t kLast = uint64_t{1} << 63;
  return first & ((second >> 1) | kLast);
}

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline uint64_t Candidates(const unsigned char *p, const VecProbes &s) {
  const __m512i at0 = _mm512_or_si512(Load(p), s.fold);
  uint64_t c = 0;
  if (Patterns > 0) {
    const uint64_t second = Patterns == 2
                                ? Either(at0, s.patterns[0].second, s.patterns[1].second)
                                : _mm512_cmpeq_epi8_mask(at0, s.patterns[0].second);
    const uint64_t head = WithNext(_mm512_cmpeq_epi8_mask(at0, s.patterns[0].first), second);
    for (int i = 0; i < Patterns; ++i) {
      const VecProbe &q = s.patterns[i];
      const __m512i atThird = _mm512_or_si512(LoadU(p + q.thirdAt), s.fold);
      c |= head & WithNext(_mm512_cmpeq_epi8_mask(atThird, q.third),
                           _mm512_cmpeq_epi8_mask(atThird, q.fourth));
    }
  }
  if (Declaration) {
    // "?>" and "-8", let through as any of the four pairs of those bytes.
    c |= WithNext(Either(at0, s.question, s.dash), Either(at0, s.greater, s.eight));
  }
  return c;
}

QS_ATTRIBUTES QS_NO_ASAN inline uint64_t NulBits(const unsigned char *block) {
  const __m512i v = Load(block);
  return _mm512_testn_epi8_mask(v, v);
}

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline BlockScan Last(const unsigned char *block, unsigned skip,
                                                uint64_t nul, const VecProbes &s) {
  const __m512i at0 = _mm512_or_si512(Load(block), s.fold);
  uint64_t bits = 0;
  for (int i = 0; i < Patterns; ++i) bits |= _mm512_cmpeq_epi8_mask(at0, s.patterns[i].first);
  if (Declaration) {
    bits |= _mm512_cmpeq_epi8_mask(at0, s.question) | _mm512_cmpeq_epi8_mask(at0, s.dash);
  }
  const uint64_t beforeNul = (nul & (0 - nul)) - 1;
  return {BlockScan::kEnd, block, bits & beforeNul & (~uint64_t{0} << skip), nullptr};
}

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN BlockScan Scan(const unsigned char *from, const unsigned char *stop,
                                        const VecProbes &s) {
  const unsigned skip = static_cast<unsigned>(reinterpret_cast<uintptr_t>(from) & 63);
  const unsigned char *block = from - skip;
  const uint64_t nul = NulBits(block) & (~uint64_t{0} << skip);
  if (nul != 0) return Last<Patterns, Declaration>(block, skip, nul, s);
  uint64_t live = ~uint64_t{0} << skip;
  for (;;) {
    if (block == stop) return {BlockScan::kStopped, nullptr, 0, block < from ? from : block};
    const unsigned char *next = block + 64;
    const uint64_t nextNul = NulBits(next);
    const uint64_t c = Candidates<Patterns, Declaration>(block, s);
    if ((c | nextNul) != 0) {
      const uint64_t bits = c & live;
      if (bits != 0) return {BlockScan::kCandidates, block, bits, next};
      if (nextNul != 0) return Last<Patterns, Declaration>(next, 0, nextNul, s);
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
