// key_search_kernel.h - the vector key search, written once and compiled once per
// instruction set by the file that includes it.
//
// The including file defines:
//   QK_NAME          the name of the function that scans one stretch
//   QK_ATTRIBUTES    the target attribute for every function below
//   QK_WIDTH         bytes per vector (16 or 32)
//   QK_VEC           the vector type
//   QK_LOAD(p)       aligned load of QK_WIDTH bytes
//   QK_SET1(c)       every byte c
//   QK_OR, QK_CMPEQ  bytewise or and equality
//   QK_MIN           bytewise unsigned minimum
//   QK_MOVEMASK(v)   top bit of each byte, as an integer of QK_WIDTH bits
//   QK_ZERO()        all bytes zero
//
// Page safety. The text ends at its NUL, and the bytes after it (and before its start)
// may lie in an unmapped page. Every load here is aligned to QK_WIDTH, and a page is a
// multiple of QK_WIDTH bytes, so an aligned block lies wholly inside one page. The first
// block holds text[0], so its page is mapped even though the block may start before the
// text. A further block is loaded only when the one before holds no NUL, so the NUL lies
// in or beyond the new block and its page is mapped too. The bytes read before the start
// and after the NUL are masked off and never decide a result. The over-read is outside
// what the C++ abstract machine allows, so the kernel is kept away from AddressSanitizer,
// which would report it although the hardware cannot fault.

#if defined(__clang__) || defined(__GNUC__)
#define QK_NO_ASAN __attribute__((no_sanitize_address))
#else
#define QK_NO_ASAN
#endif

#if defined(__clang__) || defined(__GNUC__)
#define QK_UNROLL _Pragma("GCC unroll 4")
#else
#define QK_UNROLL
#endif

// A 32-bit caller may hand us a stack aligned to 4 bytes only, and a spilled vector needs
// 16 or 32, so on i386 the entry realigns the stack itself.
#if defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
#define QK_ENTRY __attribute__((force_align_arg_pointer))
#else
#define QK_ENTRY
#endif

namespace quorvel::lookup::x86 {

namespace {

struct QK_BlockMasks {
  uint32_t nul;     // bytes that are NUL
  uint32_t first;   // bytes that pass the first filter byte
  uint32_t second;  // bytes that pass the second filter byte of either form
};

// The first filter byte is never a letter (KeyFilterApplies), so it is compared exactly.
struct QK_Filter {
  QK_VEC firstValue;
  QK_VEC paddedValue, paddedFold;
  QK_VEC plainValue, plainFold;
};

QK_ATTRIBUTES QK_NO_ASAN inline QK_BlockMasks QK_Masks(const unsigned char *block,
                                                        const QK_Filter &f) {
  const QK_VEC v = QK_LOAD(block);
  const QK_VEC second = QK_OR(QK_CMPEQ(QK_OR(v, f.paddedFold), f.paddedValue),
                              QK_CMPEQ(QK_OR(v, f.plainFold), f.plainValue));
  return {static_cast<uint32_t>(QK_MOVEMASK(QK_CMPEQ(v, QK_ZERO()))),
          static_cast<uint32_t>(QK_MOVEMASK(QK_CMPEQ(v, f.firstValue))),
          static_cast<uint32_t>(QK_MOVEMASK(second))};
}

// The same for 64 aligned bytes at once, for the stretch of the text known to go on past
// them. The NUL test takes the minimum of all blocks first: one comparison, not four.
struct QK_SuperMasks {
  bool nul;
  uint64_t first;
  uint64_t second;
};

QK_ATTRIBUTES QK_NO_ASAN inline QK_SuperMasks QK_Super(const unsigned char *block,
                                                        const QK_Filter &f, bool twoForms) {
  constexpr int kBlocks = 64 / QK_WIDTH;
  // Unrolled so that the vectors stay in registers (-O2 would keep the array on the stack).
  QK_VEC v[kBlocks];
  QK_UNROLL
  for (int k = 0; k < kBlocks; ++k) v[k] = QK_LOAD(block + k * QK_WIDTH);
  QK_VEC low = v[0];
  QK_UNROLL
  for (int k = 1; k < kBlocks; ++k) low = QK_MIN(low, v[k]);
  QK_SuperMasks m{QK_MOVEMASK(QK_CMPEQ(low, QK_ZERO())) != 0, 0, 0};
  QK_UNROLL
  for (int k = 0; k < kBlocks; ++k) {
    QK_VEC second = QK_CMPEQ(QK_OR(v[k], f.paddedFold), f.paddedValue);
    if (twoForms) second = QK_OR(second, QK_CMPEQ(QK_OR(v[k], f.plainFold), f.plainValue));
    const int shift = k * QK_WIDTH;
    m.first |= static_cast<uint64_t>(static_cast<uint32_t>(QK_MOVEMASK(QK_CMPEQ(v[k], f.firstValue))))
               << shift;
    m.second |= static_cast<uint64_t>(static_cast<uint32_t>(QK_MOVEMASK(second))) << shift;
  }
  return m;
}

}  // namespace

QK_ATTRIBUTES QK_ENTRY QK_NO_ASAN void QK_NAME(KeyScan &scan, size_t budget) {
  const KeyFilter bytes = MakeKeyFilter(scan.keys());
  const auto set = [](unsigned char c) { return static_cast<char>(c); };
  const QK_Filter filter{
      QK_SET1(set(bytes.first.value)),
      QK_SET1(set(bytes.secondPadded.value)), QK_SET1(set(bytes.secondPadded.fold)),
      QK_SET1(set(bytes.secondPlain.value)),  QK_SET1(set(bytes.secondPlain.fold))};

  const unsigned char *block = scan.resume;
  QK_BlockMasks cur;
  if (block == nullptr) {
    const uintptr_t skip = reinterpret_cast<uintptr_t>(scan.text()) & (QK_WIDTH - 1);
    block = reinterpret_cast<const unsigned char *>(scan.text()) - skip;
    cur = QK_Masks(block, filter);
    // The bytes before the text are not part of it: neither a NUL nor a candidate there.
    const uint32_t live = ~uint32_t{0} << skip;
    cur.nul &= live;
    cur.first &= live;
  } else {
    cur = QK_Masks(block, filter);
  }
  const bool twoForms = bytes.secondPadded.value != bytes.secondPlain.value ||
                        bytes.secondPadded.fold != bytes.secondPlain.fold;
  bool stayPerBlock = true;  // the first block (masked) and the last 64 bytes (holding the NUL)
  // A stretch ends on a boundary of kKeyScanResumeAlign bytes, where a path of any width
  // can take over. Addresses are compared as integers: the stop may lie past the text.
  const uintptr_t stop =
      budget == kKeyScanUnlimited
          ? 0
          : (reinterpret_cast<uintptr_t>(block) + budget) & ~uintptr_t{kKeyScanResumeAlign - 1};

  for (;;) {
    if (cur.nul != 0) {
      // The last block. A candidate before the NUL has its second byte in this block too.
      const uint32_t beforeNul = (cur.nul & (0u - cur.nul)) - 1;
      if (!scan.Check(block, cur.first & (cur.second >> 1) & beforeNul)) scan.FinishAtEnd();
      return;
    }
    if (reinterpret_cast<uintptr_t>(block) == stop) {
      scan.resume = block;
      return;
    }
    // The bulk of the text: 64 aligned bytes at a time for as long as they hold no NUL.
    // The candidate in the last byte of 64 is let through without its second byte, which
    // lies in the next 64; MatchesAt decides it, and reads at most up to the NUL.
    if (!stayPerBlock && (reinterpret_cast<uintptr_t>(block) & 63) == 0) {
      QK_SuperMasks m;
      while (reinterpret_cast<uintptr_t>(block) != stop &&
             !(m = QK_Super(block, filter, twoForms)).nul) {
        const uint64_t candidates = m.first & ((m.second >> 1) | (uint64_t{1} << 63));
        if (candidates != 0 && scan.Check(block, candidates)) return;
        block += 64;
      }
      if (reinterpret_cast<uintptr_t>(block) == stop) {
        scan.resume = block;
        return;
      }
      cur = QK_Masks(block, filter);  // the NUL lies in these 64 bytes
      stayPerBlock = true;            // go on block by block up to it
      continue;
    }
    stayPerBlock = false;
    // The second byte of the block's last position is the next block's first byte.
    const QK_BlockMasks next = QK_Masks(block + QK_WIDTH, filter);
    const uint32_t candidates = cur.first & ((cur.second >> 1) | (next.second << (QK_WIDTH - 1)));
    if (candidates != 0 && scan.Check(block, candidates)) return;
    block += QK_WIDTH;
    cur = next;
  }
}

}  // namespace quorvel::lookup::x86

#undef QK_NO_ASAN
#undef QK_ENTRY
#undef QK_UNROLL
