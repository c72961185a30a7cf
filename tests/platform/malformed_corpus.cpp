// malformed_corpus.cpp - builds the corpus of broken and mixed UTF-8.
#include "tests/platform/malformed_corpus.h"

#include <cstdint>
#include <iterator>

namespace quorvel::test {
namespace {

// Where the decoder's decisions change: ASCII, the ends of the continuation sub-ranges
// that E0, ED, F0 and F4 allow, the leads that cannot start, and each kind of lead.
constexpr unsigned char kBoundaryBytes[] = {0x01, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                            0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                            0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};

// A fixed generator (splitmix64): its numbers are the same with every standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }
  unsigned char Between(unsigned low, unsigned high) {
    return static_cast<unsigned char>(low + Below(high - low + 1));
  }

 private:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

void AppendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One piece of a mixed value: a valid character of some kind, or one kind of fault.
void AppendPiece(std::string &out, Random &random) {
  switch (random.Below(14)) {
    case 0:  // ASCII, controls included
      out += static_cast<char>(random.Between(0x01, 0x7F));
      break;
    case 1:  // hiragana and katakana
      AppendUtf8(out, random.Between(0x41, 0xFA) + 0x3000u);
      break;
    case 2:  // CJK ideographs, most of them in the table
      AppendUtf8(out, 0x4E00u + random.Below(0x5200));
      break;
    case 3:  // half-width katakana and full-width forms
      AppendUtf8(out, 0xFF01u + random.Below(0xEE));
      break;
    case 4:  // Latin-1 (where the best fits are), or anything in the BMP below the surrogates
      AppendUtf8(out, random.Below(2) ? 0x80u + random.Below(0x80) : 0x80u + random.Below(0xD780));
      break;
    case 5:  // supplementary
      AppendUtf8(out, 0x10000u + random.Below(0x100000));
      break;
    case 6: {  // a valid sequence cut short
      std::string whole;
      AppendUtf8(whole, 0x80u + random.Below(0x10FF80));
      out += whole.substr(0, 1 + random.Below(static_cast<std::uint32_t>(whole.size() - 1)));
      break;
    }
    case 7:  // overlong forms
      switch (random.Below(3)) {
        case 0:
          out += static_cast<char>(random.Between(0xC0, 0xC1));
          out += static_cast<char>(random.Between(0x80, 0xBF));
          break;
        case 1:
          out += '\xE0';
          out += static_cast<char>(random.Between(0x80, 0x9F));
          out += static_cast<char>(random.Between(0x80, 0xBF));
          break;
        default:
          out += '\xF0';
          out += static_cast<char>(random.Between(0x80, 0x8F));
          out += static_cast<char>(random.Between(0x80, 0xBF));
          out += static_cast<char>(random.Between(0x80, 0xBF));
      }
      break;
    case 8:  // an encoded surrogate
      out += '\xED';
      out += static_cast<char>(random.Between(0xA0, 0xBF));
      out += static_cast<char>(random.Between(0x80, 0xBF));
      break;
    case 9:  // above U+10FFFF
      out += static_cast<char>(random.Below(2) ? 0xF4 : random.Between(0xF5, 0xF7));
      out += static_cast<char>(random.Between(0x90, 0xBF));
      out += static_cast<char>(random.Between(0x80, 0xBF));
      out += static_cast<char>(random.Between(0x80, 0xBF));
      break;
    case 10:  // stray continuation bytes
      for (unsigned n = 1 + random.Below(3); n > 0; --n) {
        out += static_cast<char>(random.Between(0x80, 0xBF));
      }
      break;
    case 11:  // bytes that never start anything
      out += static_cast<char>(random.Below(2) ? random.Between(0xC0, 0xC1)
                                               : random.Between(0xF5, 0xFF));
      break;
    case 12:  // a lead followed by another lead or by ASCII
      out += static_cast<char>(random.Between(0xC2, 0xF4));
      out += static_cast<char>(random.Below(2) ? random.Between(0xC2, 0xF4) : 'x');
      break;
    default:  // any byte
      out += static_cast<char>(random.Between(0x01, 0xFF));
  }
}

}  // namespace

std::vector<std::string> MalformedCorpus() {
  std::vector<std::string> corpus;
  for (unsigned a = 1; a < 256; ++a) {
    corpus.push_back(std::string(1, static_cast<char>(a)));
    for (unsigned b = 1; b < 256; ++b) {
      corpus.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
  }
  for (unsigned char a : kBoundaryBytes) {
    for (unsigned char b : kBoundaryBytes) {
      for (unsigned char c : kBoundaryBytes) {
        const std::string three{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
        corpus.push_back(three);
        corpus.push_back("A" + three + "BC");
        for (unsigned char d : kBoundaryBytes) corpus.push_back(three + static_cast<char>(d));
      }
    }
  }
  Random random(0x51C0DE932ull);
  for (int i = 0; i < 60000; ++i) {
    std::string value;
    for (unsigned pieces = 1 + random.Below(8); pieces > 0; --pieces) AppendPiece(value, random);
    if (i % 4 == 0) {  // end in a lead byte, perhaps with part of its sequence
      value += static_cast<char>(random.Between(0xC2, 0xF4));
      if (random.Below(2)) value += static_cast<char>(random.Between(0x80, 0xBF));
    }
    corpus.push_back(value);
  }
  return corpus;
}

}  // namespace quorvel::test
