// scan_kernel.h - the vector candidate scan, written once and compiled once per
// instruction set (SSE2, AVX2) by the file that includes it.
//
// The including file defines:
//   QS_NAME          the name of the entry point
//   QS_ATTRIBUTES    the target attribute for every function below
//   QS_WIDTH         bytes per vector (16 or 32)
//   QS_VEC           the vector type
//   QS_LOAD(p)       aligned load;  QS_LOADU(p)  unaligned load
//   QS_SET1(c)       every byte c
//   QS_OR, QS_AND, QS_CMPEQ, QS_MIN (unsigned bytes)
//   QS_MOVEMASK(v)   top bit of each byte, as an integer of QS_WIDTH bits
//   QS_ZERO()        all bytes zero
//
// One step covers 64 aligned bytes B. Its candidates need the anchors of every position
// in B, which lie up to kMaxAnchor bytes further on, so each step first loads the next 64
// bytes and tests them for the NUL: one branch per 64 bytes decides both "no candidate"
// and "the text goes on". When the next 64 hold the NUL, the step still finishes B and the
// last block is taken on its own, with the first anchor alone.
//
// Page safety. Every aligned 64-byte block lies inside one page. The first block holds the
// scan's first position, so its page is readable although the block may begin before it.
// A block is loaded only when the one before it holds no NUL at a scanned position: the
// NUL, and so the text, goes on into it, and its page is readable. The unaligned anchor
// loads of a step lie in B and the next 64 bytes, both already shown readable. Bytes read
// before the first position or after the NUL are masked off and never yield a candidate.
// These reads lie outside the C++ abstract machine, so the kernel is kept away from
// AddressSanitizer, which would report them although the hardware cannot fault.

#if defined(__clang__) || defined(__GNUC__)
#define QS_NO_ASAN __attribute__((no_sanitize_address))
#define QS_UNROLL _Pragma("GCC unroll 4")
#else
#define QS_NO_ASAN
#define QS_UNROLL
#endif

// A 32-bit caller may hand us a stack aligned to 4 bytes only, and a spilled vector needs
// 16 or 32, so on i386 the entry realigns the stack itself.
#if defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
#define QS_ENTRY __attribute__((force_align_arg_pointer))
#else
#define QS_ENTRY
#endif

namespace quorvel::lookup::x86 {

namespace {

constexpr int kVectors = 64 / QS_WIDTH;

struct VecProbe {
  QS_VEC first, second, third, fourth;
  size_t thirdAt;
};

struct VecProbes {
  VecProbe patterns[2];
  QS_VEC fold, question, greater, dash, eight;
};

QS_ATTRIBUTES inline QS_VEC Splat(unsigned char c) { return QS_SET1(static_cast<char>(c)); }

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

// The candidates among the QS_WIDTH positions at p (aligned): all bytes set where every
// anchor of some pattern agrees. The patterns share their first byte (the keys' '>'), and
// their second anchors are taken together: a wider filter, never a narrower one.
template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline QS_VEC Candidates(const unsigned char *p, const VecProbes &s) {
  const QS_VEC at0 = QS_OR(QS_LOAD(p), s.fold);
  const QS_VEC at1 = QS_OR(QS_LOADU(p + 1), s.fold);
  QS_VEC c = QS_ZERO();
  if (Patterns > 0) {
    QS_VEC second = QS_CMPEQ(at1, s.patterns[0].second);
    if (Patterns == 2) second = QS_OR(second, QS_CMPEQ(at1, s.patterns[1].second));
    const QS_VEC head = QS_AND(QS_CMPEQ(at0, s.patterns[0].first), second);
    for (int i = 0; i < Patterns; ++i) {
      const VecProbe &q = s.patterns[i];
      QS_VEC m = QS_AND(head, QS_CMPEQ(QS_OR(QS_LOADU(p + q.thirdAt), s.fold), q.third));
      m = QS_AND(m, QS_CMPEQ(QS_OR(QS_LOADU(p + q.thirdAt + 1), s.fold), q.fourth));
      c = QS_OR(c, m);
    }
  }
  if (Declaration) {
    c = QS_OR(c, QS_AND(QS_CMPEQ(at0, s.question), QS_CMPEQ(at1, s.greater)));
    c = QS_OR(c, QS_AND(QS_CMPEQ(at0, s.dash), QS_CMPEQ(at1, s.eight)));
  }
  return c;
}

QS_ATTRIBUTES QS_NO_ASAN inline uint64_t NulBits(const unsigned char *block) {
  uint64_t bits = 0;
  QS_UNROLL
  for (int k = 0; k < kVectors; ++k) {
    const uint32_t m = static_cast<uint32_t>(QS_MOVEMASK(QS_CMPEQ(QS_LOAD(block + k * QS_WIDTH), QS_ZERO())));
    bits |= static_cast<uint64_t>(m) << (k * QS_WIDTH);
  }
  return bits;
}

// Near the NUL the anchors past the first may lie in a page that cannot be read, so only
// the first anchor filters there.
template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline uint64_t FirstAnchorBits(const unsigned char *block,
                                                          const VecProbes &s) {
  uint64_t bits = 0;
  QS_UNROLL
  for (int k = 0; k < kVectors; ++k) {
    const QS_VEC at0 = QS_OR(QS_LOAD(block + k * QS_WIDTH), s.fold);
    QS_VEC c = QS_ZERO();
    for (int i = 0; i < Patterns; ++i) c = QS_OR(c, QS_CMPEQ(at0, s.patterns[i].first));
    if (Declaration) c = QS_OR(c, QS_OR(QS_CMPEQ(at0, s.question), QS_CMPEQ(at0, s.dash)));
    bits |= static_cast<uint64_t>(static_cast<uint32_t>(QS_MOVEMASK(c))) << (k * QS_WIDTH);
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
  if (NulBits(next) != 0) {
    // The text ends in the next 64 bytes: the far anchors of this block's last positions
    // may lie past its end, so the first anchor alone filters here too, and the next call
    // starts with the last block.
    *out = {BlockScan::kCandidates, block, FirstAnchorBits<Patterns, Declaration>(block, s) & live,
            next};
    return true;
  }
  uint64_t bits = 0;
  QS_UNROLL
  for (int k = 0; k < kVectors; ++k) {
    const QS_VEC c = Candidates<Patterns, Declaration>(block + k * QS_WIDTH, s);
    bits |= static_cast<uint64_t>(static_cast<uint32_t>(QS_MOVEMASK(c))) << (k * QS_WIDTH);
  }
  bits &= live;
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
  const uint64_t nul = NulBits(block) & (~uint64_t{0} << skip);
  if (nul != 0) return Last<Patterns, Declaration>(block, skip, s);
  if (block == stop) return {BlockScan::kStopped, nullptr, 0, from};
  BlockScan out;
  // The first block apart, for its positions before `from`; the loop then leaves at the
  // first block that needs a closer look, which Settle takes again from the start.
  if (Settle<Patterns, Declaration>(block, ~uint64_t{0} << skip, s, &out)) return out;
  for (;;) {
    block += 64;
    if (block == stop) return {BlockScan::kStopped, nullptr, 0, block};
    // The next 64 bytes, for their NUL: the same test for all of them at once.
    const unsigned char *next = block + 64;
    QS_VEC low = QS_LOAD(next);
    QS_UNROLL
    for (int k = 1; k < kVectors; ++k) low = QS_MIN(low, QS_LOAD(next + k * QS_WIDTH));
    QS_VEC any = QS_CMPEQ(low, QS_ZERO());
    QS_UNROLL
    for (int k = 0; k < kVectors; ++k) {
      const QS_VEC c = Candidates<Patterns, Declaration>(block + k * QS_WIDTH, s);
      any = QS_OR(any, c);
    }
    if (QS_MOVEMASK(any) != 0 && Settle<Patterns, Declaration>(block, ~uint64_t{0}, s, &out)) {
      return out;
    }
  }
}

}  // namespace

QS_ATTRIBUTES QS_ENTRY QS_NO_ASAN BlockScan QS_NAME(const unsigned char *from,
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

#undef QS_NO_ASAN
#undef QS_UNROLL
#undef QS_ENTRY
