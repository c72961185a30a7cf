// key_filter.h - what the vector key searches share: the two filter bytes and the check
// of the candidates they let through.
//
// A key is ">" + CRC + "</ROMCRC>", so a position is a candidate when its byte folds to
// the key's first byte and the next byte folds to the second byte of either form (the
// padded form's '0' or the plain form's first CRC character). That pair is rare in a
// list, unlike '>' alone, which ends every tag. Each candidate is then verified with the
// scalar MatchesAt, so the filter only has to let every true match through.
#pragma once

#include <cstdint>

#include "lookup/key_search.h"
#include "lookup/text_search.h"

namespace quorvel::lookup::x86 {

// A text byte t passes when (t | fold) == value. For a letter, fold is 0x20 and value the
// lower-case letter, which passes exactly the two bytes that FoldAscii maps to it. For any
// other byte, fold is 0 and the comparison is exact.
struct FilterByte {
  unsigned char value;
  unsigned char fold;
};

constexpr FilterByte MakeFilterByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? FilterByte{static_cast<unsigned char>(c | 0x20), 0x20}
                                : FilterByte{c, 0};
}

struct KeyFilter {
  FilterByte first;
  FilterByte secondPadded;
  FilterByte secondPlain;
};

// The vector paths need both forms to be at least two bytes long and to share a first
// byte that is not a letter; the keys that ExtractField builds always do ('>').
inline bool KeyFilterApplies(const KeyForms &keys) {
  return keys.padded.size() >= 2 && keys.plain.size() >= 2 && keys.padded[0] == keys.plain[0] &&
         MakeFilterByte(static_cast<unsigned char>(keys.padded[0])).fold == 0;
}

inline KeyFilter MakeKeyFilter(const KeyForms &keys) {
  return {MakeFilterByte(static_cast<unsigned char>(keys.padded[0])),
          MakeFilterByte(static_cast<unsigned char>(keys.padded[1])),
          MakeFilterByte(static_cast<unsigned char>(keys.plain[1]))};
}

// The state of one scan, which may be made in stretches by different instruction sets.
// The first plain match is remembered while the scan goes on looking for the padded
// form, which wins wherever it stands.
class KeyScan {
 public:
  KeyScan(const char *text, const KeyForms &keys)
      : text_(text), keys_(keys), distinct_(keys.padded != keys.plain),
        plain_{kNotFound, keys.plain.size()} {}

  // Verifies the candidates in bits (bit i: the position block + i), lowest first. True
  // when the padded form was found; the scan is then done.
  bool Check(const unsigned char *block, uint64_t bits) {
    const unsigned char *base = reinterpret_cast<const unsigned char *>(text_);
    for (; bits != 0; bits &= bits - 1) {
      const size_t pos = static_cast<size_t>(block - base) + LowestBit(bits);
      if (MatchesAt(text_, pos, keys_.padded)) {
        Finish({pos, keys_.padded.size()});
        return true;
      }
      if (distinct_ && plain_.pos == kNotFound && MatchesAt(text_, pos, keys_.plain)) {
        plain_.pos = pos;
      }
    }
    return false;
  }

  // The text's NUL was reached: the plain match, if any, is the result.
  void FinishAtEnd() { Finish(plain_); }

  const char *text() const { return text_; }
  const KeyForms &keys() const { return keys_; }
  bool done() const { return done_; }
  KeyMatch result() const { return result_; }

  // Where a stretch stopped: the aligned block the next stretch starts with, whose
  // candidates are all still unchecked. Null before the first stretch.
  const unsigned char *resume = nullptr;

 private:
  void Finish(KeyMatch m) {
    result_ = m;
    done_ = true;
  }

  static unsigned LowestBit(uint64_t bits) {
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_ctzll(bits));
#else
    unsigned n = 0;
    while ((bits & 1) == 0) {
      bits >>= 1;
      ++n;
    }
    return n;
#endif
  }

  const char *text_;
  const KeyForms &keys_;
  bool distinct_;
  KeyMatch plain_;
  bool done_ = false;
  KeyMatch result_{kNotFound, 0};
};

}  // namespace quorvel::lookup::x86
