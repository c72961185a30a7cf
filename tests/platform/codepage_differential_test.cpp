// codepage_differential_test.cpp - the portable converter against Windows itself.
//
// Runs under Windows (Wine here) with ANSI code page 932: Utf8ToAnsi is the Windows
// build's own two-call conversion, Utf8ToCp932Portable what the native build ships. Any
// input on which they differ is a fault in the decoder or the generated table.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/cp932.h"
#include "tests/platform/hex.h"
#include "tests/platform/malformed_corpus.h"

namespace quorvel::platform {
namespace {

using test::Hex;

// Encodes any code point, surrogates included, the way UTF-8 would if it allowed them.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
  } else {
    out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
            static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return out;
}

// Compares the two conversions over many inputs; reports the first few differences in
// full and the rest as a count.
class Comparison {
 public:
  explicit Comparison(const char *what) : what_(what) {}
  ~Comparison() {
    std::printf("%s: %zu inputs compared, %zu differences\n", what_, inputs_, differences_);
    EXPECT_EQ(differences_, 0u) << what_;
  }
  void Check(const std::string &utf8) {
    ++inputs_;
    const std::string windows = Utf8ToAnsi(utf8);
    const std::string portable = Utf8ToCp932Portable(utf8);
    if (windows == portable) return;
    if (++differences_ <= 10) {
      ADD_FAILURE() << what_ << ": input " << Hex(utf8.substr(0, 64)) << "\n  Windows  "
                    << Hex(windows.substr(0, 64)) << "\n  portable " << Hex(portable.substr(0, 64));
    }
  }

 private:
  const char *what_;
  size_t inputs_ = 0, differences_ = 0;
};

// Without code page 932 every other comparison here would be meaningless.
TEST(Cp932AgainstWindowsTest, RunsWithCodePage932) { ASSERT_EQ(GetACP(), 932u); }

TEST(Cp932AgainstWindowsTest, EveryBmpCodePointAlone) {
  Comparison comparison("BMP code points one by one (surrogates as ED A0..BF sequences)");
  for (char32_t c = 1; c < 0x10000; ++c) comparison.Check(Utf8(c));
}

TEST(Cp932AgainstWindowsTest, EveryBmpCodePointInOneString) {
  std::string all;
  for (char32_t c = 1; c < 0x10000; ++c) all += Utf8(c);
  Comparison comparison("the whole BMP as one string");
  comparison.Check(all);
}

TEST(Cp932AgainstWindowsTest, SupplementaryCharacters) {
  Comparison comparison("supplementary characters, alone and between kanji");
  std::string run;
  for (char32_t c = 0x10000; c <= 0x10FFFF; c += 0xFF) {
    comparison.Check(Utf8(c));
    comparison.Check("\xE6\x97\xA5" + Utf8(c) + "A");
    run += Utf8(c);
  }
  comparison.Check(Utf8(0x10FFFF));
  comparison.Check(run);
}

TEST(Cp932AgainstWindowsTest, MalformedAndMixedCorpus) {
  Comparison comparison("malformed and mixed corpus");
  for (const std::string &value : test::MalformedCorpus()) comparison.Check(value);
}

// The bytes of a round-trip unit read back as that unit; no other unit's bytes do.
TEST(Cp932AgainstWindowsTest, RoundTripFlagOfEveryUnit) {
  size_t roundTrips = 0, differences = 0;
  for (unsigned unit = 1; unit < 0x10000; ++unit) {
    const std::uint16_t code = Cp932FromUnit(static_cast<char16_t>(unit));
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code)};
    wchar_t back[2] = {};
    const bool single = code < 0x100;
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes + single, 2 - single, back, 2);
    const bool windows = length == 1 && back[0] == unit;
    roundTrips += windows;
    if (Cp932RoundTrips(static_cast<char16_t>(unit)) != windows && ++differences <= 10) {
      ADD_FAILURE() << "U+" << std::hex << unit << ": Windows reads it back: " << windows;
    }
  }
  std::printf("round-trip flags: %zu round-trip units, %zu differences\n", roundTrips, differences);
  EXPECT_EQ(differences, 0u);
}

// Windows' reading of every lead and trail byte pair: a pair it reads as one unit is that
// unit's round-trip code or a duplicate whose twin is (what the probe shows for it); no
// other pair is a duplicate.
TEST(Cp932AgainstWindowsTest, EveryPairReadsAsItsCodeOrItsTwin) {
  size_t read = 0, duplicates = 0, differences = 0;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(lead))) continue;
    for (unsigned trail = 0; trail < 0x100; ++trail) {
      const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t units[2] = {};
      const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 2, units, 2);
      const std::uint16_t twin = Cp932TwinOf(code);
      bool same;
      if (length != 1 || (units[0] == 0x30FB && code != 0x8145)) {  // U+30FB: "no character"
        same = twin == 0;
      } else {
        ++read;
        duplicates += twin != 0;
        const auto unit = static_cast<char16_t>(units[0]);
        same = Cp932RoundTrips(unit) && Cp932FromUnit(unit) == (twin != 0 ? twin : code);
      }
      if (!same && ++differences <= 10) {
        ADD_FAILURE() << "code " << std::hex << code << ": Windows reads " << length
                      << " unit(s), U+" << static_cast<unsigned>(units[0]) << "; twin " << twin;
      }
    }
  }
  std::printf("double-byte codes: %zu read, %zu duplicates, %zu differences\n", read, duplicates,
              differences);
  EXPECT_EQ(differences, 0u);
}

}  // namespace
}  // namespace quorvel::platform
