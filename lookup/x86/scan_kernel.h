// scan_kernel.h - the vector candidate scan's comparisons, written once and compiled once
// per instruction set (SSE2, AVX2) by the file that includes it; the steps around them are
// in scan_steps.h.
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
#include "lookup/x86/scan_attributes.h"

namespace quorvel::lookup::x86 {

namespace {

constexpr int kVectors = 64 / QS_WIDTH;

struct VecProbe {
  QS_VEC first, third, fourth;
  size_t thirdAt;
};

struct VecProbes {
  VecProbe patterns[2];
  QS_VEC fold, beforeSet, beforeAll, afterSet, afterAll;
};

QS_ATTRIBUTES inline QS_VEC Splat(unsigned char c) { return QS_SET1(static_cast<char>(c)); }

QS_ATTRIBUTES inline VecProbes Broadcast(const ProbeSet &set) {
  VecProbes v;
  for (int i = 0; i < 2; ++i) {
    const Probe &p = set.patterns[i < set.patternCount ? i : 0];
    v.patterns[i] = {Splat(p.first), Splat(p.third), Splat(p.fourth), p.thirdAt};
  }
  v.fold = Splat(kFoldBit);
  v.beforeSet = Splat(kDeclarationBeforeSet);
  v.beforeAll = Splat(kDeclarationBeforeAll);
  v.afterSet = Splat(kDeclarationAfterSet);
  v.afterAll = Splat(kDeclarationAfterAll);
  return v;
}

// The candidates among the QS_WIDTH positions at p (aligned): all bytes set where every
// anchor of some pattern agrees. The patterns share their first byte (the keys' '>'). The
// declaration pair is taken as two sets (scan_probes.h).
template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline QS_VEC Candidates(const unsigned char *p, const VecProbes &s) {
  const QS_VEC at0 = QS_OR(QS_LOAD(p), s.fold);
  QS_VEC c = QS_ZERO();
  if (Patterns > 0) {
    const QS_VEC head = QS_CMPEQ(at0, s.patterns[0].first);
    for (int i = 0; i < Patterns; ++i) {
      const VecProbe &q = s.patterns[i];
      QS_VEC m = QS_AND(head, QS_CMPEQ(QS_OR(QS_LOADU(p + q.thirdAt), s.fold), q.third));
      m = QS_AND(m, QS_CMPEQ(QS_OR(QS_LOADU(p + q.thirdAt + 1), s.fold), q.fourth));
      c = QS_OR(c, m);
    }
  }
  if (Declaration) {
    const QS_VEC before = QS_CMPEQ(QS_OR(at0, s.beforeSet), s.beforeAll);
    const QS_VEC after = QS_CMPEQ(QS_OR(QS_LOADU(p + 1), s.afterSet), s.afterAll);
    c = QS_OR(c, QS_AND(before, after));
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
    if (Declaration) c = QS_OR(c, QS_CMPEQ(QS_OR(at0, s.beforeSet), s.beforeAll));
    bits |= static_cast<uint64_t>(static_cast<uint32_t>(QS_MOVEMASK(c))) << (k * QS_WIDTH);
  }
  return bits;
}

template <int Patterns, bool Declaration>
QS_ATTRIBUTES QS_NO_ASAN inline uint64_t CandidateBits(const unsigned char *block,
                                                        const VecProbes &s) {
  uint64_t bits = 0;
  QS_UNROLL
  for (int k = 0; k < kVectors; ++k) {
    const QS_VEC c = Candidates<Patterns, Declaration>(block + k * QS_WIDTH, s);
    bits |= static_cast<uint64_t>(static_cast<uint32_t>(QS_MOVEMASK(c))) << (k * QS_WIDTH);
  }
  return bits;
}

// The loop's one test: the candidates of all vectors and the NUL test of the next 64
// bytes (their minimum against zero) folded into a single mask.
constexpr size_t kShiftedThirdAt = 0;  // no shuffled test here (scan_steps.h)

template <int Patterns, bool Declaration, bool Shifted>
QS_ATTRIBUTES QS_NO_ASAN inline bool MayHold(const unsigned char *block, const VecProbes &s) {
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
  return QS_MOVEMASK(any) != 0;
}

}  // namespace

#include "lookup/x86/scan_steps.h"

}  // namespace quorvel::lookup::x86
