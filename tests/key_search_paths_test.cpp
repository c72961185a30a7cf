// key_search_paths_test.cpp - every scan path (key, declaration, entry and element
// searches) against the scalar reference, at every alignment, with the text's NUL on the
// last byte before a page that cannot be read.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lookup/key_search.h"
#include "lookup/text_search.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quorvel::lookup {
namespace {

// Readable pages between two pages that fault on any access. A read before the first
// readable byte or after the last one ends the test program.
class GuardedPages {
 public:
  explicit GuardedPages(size_t bytes) {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page_ = info.dwPageSize;
#else
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
    readable_ = (bytes + page_ - 1) / page_ * page_;
    total_ = readable_ + 2 * page_;
#if defined(_WIN32)
    base_ = static_cast<char *>(VirtualAlloc(nullptr, total_, MEM_RESERVE | MEM_COMMIT,
                                             PAGE_READWRITE));
    DWORD old;
    if (base_ == nullptr || !VirtualProtect(base_, page_, PAGE_NOACCESS, &old) ||
        !VirtualProtect(base_ + page_ + readable_, page_, PAGE_NOACCESS, &old)) {
      ADD_FAILURE() << "cannot set up guard pages";
    }
#else
    void *p = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<char *>(p);
    if (base_ == nullptr || mprotect(base_, page_, PROT_NONE) != 0 ||
        mprotect(base_ + page_ + readable_, page_, PROT_NONE) != 0) {
      ADD_FAILURE() << "cannot set up guard pages";
    }
#endif
  }
  ~GuardedPages() {
#if defined(_WIN32)
    if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
#else
    if (base_ != nullptr) munmap(base_, total_);
#endif
  }
  GuardedPages(const GuardedPages &) = delete;
  GuardedPages &operator=(const GuardedPages &) = delete;

  char *begin() const { return base_ + page_; }
  char *end() const { return base_ + page_ + readable_; }
  bool ok() const { return base_ != nullptr; }

 private:
  size_t page_ = 0, readable_ = 0, total_ = 0;
  char *base_ = nullptr;
};

// Copies text with its NUL so that it starts at the given byte of the readable pages.
const char *PlaceAt(char *at, const std::string &text) {
  std::memcpy(at, text.c_str(), text.size() + 1);
  return at;
}

struct PathName {
  KeySearchPath path;
  const char *name;
};

constexpr PathName kPaths[] = {
    {KeySearchPath::kScalar, "scalar"},
    {KeySearchPath::kSse2, "sse2"},
    {KeySearchPath::kAvx2, "avx2"},
    {KeySearchPath::kAvx512, "avx512"},
    {KeySearchPath::kChosen, "chosen"},
};

struct KeyCase {
  const char *what;
  std::string text;
  std::string crc;    // as passed; the padded form is built with width
  size_t width;       // padding width, 0 for none
  size_t pos;         // expected position of the match in text, or kNotFound
  bool paddedWins;    // the match found is the padded form
  // A plain form that is not the padded one without its zeros: the forms then get a
  // probe each instead of one for their common tail.
  std::string otherPlain = "";
};

std::string Key(const std::string &crc) { return ">" + crc + "</ROMCRC>"; }

std::string Padded(const std::string &crc, size_t width) {
  return crc.size() < width ? std::string(width - crc.size(), '0') + crc : crc;
}

// Filler that holds many '>' and the filter's bytes, but no key.
std::string Filler(size_t n) {
  static const char kPattern[] = "<GAME><TITLE>0aA`@[{</TITLE><X>0</X>>0>A>a>\xE3\x81\x82>";
  std::string s;
  while (s.size() < n) s += kPattern;
  s.resize(n);
  return s;
}

std::vector<KeyCase> Cases() {
  const std::string k8 = Key("00ABCD12"), kPlain = Key("ABCD12");
  std::vector<KeyCase> c = {
      {"padded key at the start", k8 + "<GAME>", "ABCD12", 8, 0, true},
      {"padded key as the last bytes", Filler(40) + "<ROMCRC" + k8, "ABCD12", 8, 47, true},
      {"plain key as the last bytes", Filler(40) + "<ROMCRC" + kPlain, "ABCD12", 8, 47, false},
      {"lower-case text", "<game><romcrc>00abcd12</romcrc>", "ABCD12", 8, 13, true},
      {"mixed-case text", "<Game><RomCrc>00aBcD12</rOmCrC>", "ABCD12", 8, 13, true},
      {"padded wins over an earlier plain", Filler(70) + kPlain + Filler(90) + k8 + Filler(5),
       "ABCD12", 8, 70 + kPlain.size() + 90, true},
      {"plain alone, the first of two", Filler(3) + kPlain + Filler(33) + kPlain, "ABCD12", 8, 3,
       false},
      {"the first of two padded keys", Filler(17) + k8 + kPlain + k8, "ABCD12", 8, 17, true},
      {"absent", Filler(300), "ABCD12", 8, kNotFound, false},
      {"empty text", "", "ABCD12", 8, kNotFound, false},
      {"cut short by the NUL", Filler(31) + ">00ABCD12</ROMCR", "ABCD12", 8, kNotFound, false},
      {"near misses before the key",
       ">00ABCD1</ROMCRC>>00ABCD123</ROMCRC>> 00ABCD12</ROMCRC>>00ABCD12</ROMCRC >" + k8,
       "ABCD12", 8, 74, true},
      {"bytes one bit from a letter", ">`BCD1234</ROMCRC>>@BCD1234</ROMCRC>>aBCD1234</ROMCRC>",
       "ABCD1234", 8, 36, true},
      {"crc starting with a digit", Filler(15) + Key("1234ABCD"), "1234ABCD", 8, 15, true},
      {"crc without padding", Filler(9) + Key("C0FFEE"), "C0FFEE", 0, 9, true},
      {"crc without padding, lower-case text", Filler(9) + ">c0ffee</romcrc>", "C0FFEE", 0, 9,
       true},
      {"four-character width", Filler(22) + Key("00AB") + Key("AB"), "AB", 4, 22, true},
      {"empty crc: padded zeros", "<R></ROMCRC><R>00000000</ROMCRC>", "", 8, 14, true},
      {"empty crc: plain", Filler(5) + "<R></ROMCRC>", "", 8, 7, false},
      {"crc of other bytes", Filler(12) + Key("\xE3\x81\x82Z"), "\xE3\x81\x82Z", 0, 12, true},
  };
  // A key whose filter pair spans every block boundary: the key moves one byte at a time
  // across 64-byte stretches of filler.
  for (size_t at = 0; at < 70; ++at) {
    c.push_back({"key moved through blocks", Filler(at) + k8 + Filler(64), "ABCD12", 8, at, true});
  }
  // A CRC passed at its full width (one form, its third anchor 8 bytes on, which the widest
  // path tests from aligned loads alone), moved across several blocks, with the
  // declaration test riding along (no "?>") and settled before it.
  for (size_t at = 0; at < 200; ++at) {
    const std::string full = Key("1234ABCD");
    c.push_back({"full-width key moved through blocks", Filler(at) + full + Filler(70), "1234ABCD",
                 8, at, true});
    c.push_back({"full-width key moved through blocks, declared",
                 "<?xml?>" + Filler(at) + full + Filler(70), "1234ABCD", 8, 7 + at, true});
  }
  // Keys on both sides of where FindKey hands the scan from SSE2 over to AVX2, which is
  // 64 KiB into the text, give or take the text's alignment.
  for (size_t at = 65536 - 96; at < 65536 + 96; at += 7) {
    c.push_back({"key at the hand-over", Filler(at) + k8 + Filler(70), "ABCD12", 8, at, true});
  }
  c.push_back({"plain before the hand-over, padded after", Filler(65000) + kPlain + Filler(1000) + k8,
               "ABCD12", 8, 65000 + kPlain.size() + 1000, true});
  c.push_back({"plain after the hand-over", Filler(66000) + kPlain + Filler(1000), "ABCD12", 8,
               66000, false});
  // CRCs of one to eight characters, in either letter case in the text: the far anchors
  // move with the CRC's length.
  const std::string crcs[] = {"7", "A7", "0F3", "BEEF", "c0de1", "7E57ab", "1234ABC", "DEADBEEF"};
  for (const std::string &crc : crcs) {
    std::string upper = crc, lower = crc;
    for (char &ch : upper) ch = static_cast<char>(FoldAscii(static_cast<unsigned char>(ch)));
    for (char &ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    c.push_back({"crc of every length", Filler(33) + ">" + lower + "</romcrc>" + Filler(5), upper,
                 0, 33, true});
    c.push_back({"crc of every length, padded to 8", Filler(70) + Key(Padded(upper, 8)), upper, 8,
                 70, true});
  }
  // A CRC longer than the anchors reach: the third and fourth anchors stop at the 64th
  // byte of the key, inside the CRC.
  {
    const std::string longCrc = std::string(66, 'A') + "7";
    c.push_back({"crc longer than the anchors reach", Filler(90) + Key(longCrc.substr(0, 66) + "8") +
                                                          Filler(7) + Key(longCrc) + Filler(5),
                 longCrc, 8, 90 + Key(longCrc).size() + 7, true});
  }
  // Near-keys that pass all four anchors ('>', first and last CRC character, '<') and
  // fail in between: the filter lets every one through and verification must reject it.
  {
    std::string decoys;
    while (decoys.size() < 5000) decoys += ">0XABCD12</ROMCRC>>00ABCD1x<>0ABCD12<";
    c.push_back({"many candidates that fail", decoys + k8, "ABCD12", 8, decoys.size(), true});
  }
  // Forms with no common tail, each with its own probe.
  for (size_t at = 0; at < 70; at += 3) {
    c.push_back({"unrelated forms, padded wins", Filler(at) + Key("BEEF") + Filler(64) + k8,
                 "ABCD12", 8, at + Key("BEEF").size() + 64, true, "BEEF"});
    c.push_back({"unrelated forms, plain alone", Filler(at) + Key("beef") + Filler(64), "ABCD12",
                 8, at, false, "BEEF"});
  }
  // A long text: many blocks, the plain key early and the padded key near the end.
  c.push_back({"long text", Filler(1000) + kPlain + Filler(9000) + k8 + Filler(3), "ABCD12", 8,
               1000 + kPlain.size() + 9000, true});
  return c;
}

// Texts made of the key's own pieces, deterministically mixed: many partial keys,
// candidates at every distance from one another and from the NUL.
std::vector<KeyCase> MixedCases() {
  static const char *const kPieces[] = {">", "0", "00", "AB", "ab", "CD", "12", "</ROMCRC>",
                                        "</romcrc>", "<", "`", "@", "x", ">00ABCD12",
                                        ">ABCD12", "</ROMCR"};
  std::vector<KeyCase> c;
  uint32_t state = 12345;
  for (int n = 0; n < 400; ++n) {
    std::string text;
    const int pieces = 1 + n % 37;
    for (int i = 0; i < pieces; ++i) {
      state = state * 1664525u + 1013904223u;
      text += kPieces[(state >> 24) % (sizeof kPieces / sizeof kPieces[0])];
    }
    c.push_back({"mixed pieces", text, "ABCD12", 8, kNotFound, false});
  }
  return c;
}

void ExpectAllPathsAgree(const KeyCase &k, bool checkExpected) {
  const std::string paddedKey = Key(Padded(k.crc, k.width));
  const std::string plainKey = Key(k.otherPlain.empty() ? k.crc : k.otherPlain);
  const KeyForms keys{paddedKey, plainKey};
  const KeyMatch reference = FindKeyAlong(KeySearchPath::kScalar, k.text.c_str(), keys);
  if (checkExpected) {
    ASSERT_EQ(reference.pos, k.pos) << k.what;
    if (k.pos != kNotFound) {
      EXPECT_EQ(reference.length, (k.paddedWins ? paddedKey : plainKey).size()) << k.what;
    }
  }

  // Start at every alignment, with an unreadable page right before the first block.
  GuardedPages startPages(k.text.size() + 64 + 1);
  // End at every alignment, with the NUL as the last readable byte.
  GuardedPages endPages(k.text.size() + 64 + 1);
  ASSERT_TRUE(startPages.ok() && endPages.ok());

  std::string keysBefore;
  while (keysBefore.size() < 64) keysBefore += paddedKey + plainKey;
  const std::string nulsBefore(64, '\0');

  for (const PathName &p : kPaths) {
    if (!KeySearchPathAvailable(p.path)) continue;
    for (size_t shift = 0; shift < 64; ++shift) {
      // The widest path filters text beyond its first MiB otherwise than text near the
      // start (ScanContext::NearBytes): each filter alone, and the hand-over from one to
      // the other within these short texts.
      for (const size_t nearBytes : {ScanContext::kNearBytes, size_t{0}, size_t{100}}) {
        // The bytes before the text share its first block; they are neither part of it nor
        // its end, so a key or a NUL there must change nothing.
        for (const std::string &before : {keysBefore, nulsBefore}) {
          std::memcpy(startPages.begin(), before.data() + before.size() - shift, shift);
          const char *t1 = PlaceAt(startPages.begin() + shift, k.text);
          ScanContext context(p.path);
          context.SetNearBytes(nearBytes);
          const KeyLookup found = FindKeyAndDeclaration(t1, keys, context);
          const KeyMatch m1 = found.key;
          EXPECT_EQ(m1.pos, reference.pos)
              << k.what << ", " << p.name << ", near " << nearBytes << ", start +" << shift;
          if (m1.pos != kNotFound) {
            // Left unsettled, the test goes on from where the pass stopped.
            const bool utf8 = DeclaresUtf8(t1, found, context);
            ScanContext scalar(KeySearchPath::kScalar);
            EXPECT_EQ(utf8, DeclaresUtf8(t1, 0, scalar))
                << k.what << ", " << p.name << ", near " << nearBytes << ", declaration";
          }
          if (reference.pos != kNotFound) {
            EXPECT_EQ(m1.length, reference.length) << k.what;
          }
        }

        const std::string shifted = std::string(shift, '.') + k.text;
        const char *t2 = PlaceAt(endPages.end() - shifted.size() - 1, shifted);
        ScanContext context(p.path);
        context.SetNearBytes(nearBytes);
        const KeyMatch m2 = FindKeyAndDeclaration(t2, keys, context).key;
        const size_t want = reference.pos == kNotFound ? kNotFound : reference.pos + shift;
        EXPECT_EQ(m2.pos, want)
            << k.what << ", " << p.name << ", near " << nearBytes << ", NUL at a page end, +" << shift;
        if (reference.pos != kNotFound) {
          EXPECT_EQ(m2.length, reference.length) << k.what;
        }
      }
      if (::testing::Test::HasFailure()) return;  // one report per case is enough
    }
  }
}

TEST(KeySearchPaths, TableOfCasesOnEveryPathAtEveryAlignment) {
  for (const KeyCase &k : Cases()) ExpectAllPathsAgree(k, true);
}

TEST(KeySearchPaths, MixedKeyPiecesAgreeWithTheReference) {
  for (const KeyCase &k : MixedCases()) ExpectAllPathsAgree(k, false);
}

// Keys the vector filter cannot take (a form of one byte) go the scalar way on every path.
TEST(KeySearchPaths, KeysOutsideTheFilterFallBackToTheReference) {
  const char *text = "ab>c>d";
  for (const PathName &p : kPaths) {
    EXPECT_EQ(FindKeyAlong(p.path, text, {">", ">"}).pos, 2u) << p.name;
    EXPECT_EQ(FindKeyAlong(p.path, text, {">D", ">"}).pos, 4u) << p.name;
  }
}

// The declaration test rides along with the key search; its answer must not depend on
// where the key, the "?>" and "UTF-8" fall relative to one another and to the blocks.
TEST(KeySearchPaths, TheDeclarationAnswerFollowsTheKeyOnEveryPath) {
  const std::string key = Key("00ABCD12");
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  std::vector<KeyCase> cases = {
      {"declared, key after", decl + Filler(90) + key, "ABCD12", 8, 0, true},
      {"other encoding", "<?xml encoding=\"Shift_JIS\"?>" + Filler(90) + key + "UTF-8", "ABCD12",
       8, 0, true},
      {"no declaration, UTF-8 far after the key", Filler(70) + key + Filler(3000) + "uTf-8", "ABCD12",
       8, 0, true},
      {"no declaration, UTF-8 before the key", Filler(70) + "UTF-8" + Filler(200) + key, "ABCD12",
       8, 0, true},
      {"no declaration at all", Filler(700) + key + Filler(700), "ABCD12", 8, 0, true},
      {"UTF-8 cut by the declaration's end", "UTF-?>8" + Filler(64) + key + "UTF-8", "ABCD12", 8,
       0, true},
      {"UTF-8 right before the key", Filler(61) + "UTF-8" + key, "ABCD12", 8, 0, true},
      {"dashes and eights everywhere", std::string(300, '-') + "8-8-8" + key + "--UTF-8", "ABCD12",
       8, 0, true},
      {"plain key, declaration after it", Filler(10) + Key("ABCD12") + Filler(100) + "utf-8?>",
       "ABCD12", 8, 0, false},
  };
  // The vector scans take the pair as two sets of bytes: every other pair of them (crossed,
  // or "/>" and "/8" as lists hold them) is a candidate that must fail.
  std::string decoys;
  while (decoys.size() < 600) decoys += "/>/8=<?<-<->?8\r<=:\x0d\x1e\x2f\x3c";
  cases.push_back({"pairs of the declaration's sets before the key", decoys + key + "UTF-8",
                   "ABCD12", 8, 0, true});
  cases.push_back({"and before the end of a declaration", decoys + "?>" + key + "UTF-8", "ABCD12",
                   8, 0, true});
  // A key of one form at full width, with "UTF-8" or "?>" well inside a text that holds
  // nothing else the filter looks for, before the key and after it: the pair must be
  // found by the scan's main loop, which otherwise passes over whole blocks.
  const std::string full = Key("1234ABCD");
  const auto quiet = [](size_t n) {
    std::string q;
    while (q.size() < n) q += "Quiet text 0123 of letters, digits and spaces ";
    q.resize(n);
    return q;
  };
  for (size_t at = 0; at < 200; at += 9) {
    cases.push_back({"full-width key, UTF-8 before it",
                     quiet(at) + "UTF-8" + quiet(200) + full + quiet(100), "1234ABCD", 8, 0, true});
    cases.push_back({"full-width key, UTF-8 after it",
                     quiet(150) + full + quiet(at) + "utf-8" + quiet(200), "1234ABCD", 8, 0, true});
    cases.push_back({"full-width key, a declaration's end before it",
                     quiet(at) + "?>" + quiet(200) + full + "UTF-8" + quiet(100), "1234ABCD", 8, 0,
                     true});
    cases.push_back({"full-width key, a declaration's end after it",
                     quiet(150) + full + quiet(at) + "?>" + quiet(100) + "UTF-8", "1234ABCD", 8, 0,
                     true});
  }
  for (const KeyCase &k : cases) ExpectAllPathsAgree(k, false);
}

// The searches for the entry marker and the element tags, on every path.
TEST(KeySearchPaths, ElementAndEntrySearchesAgreeOnEveryPath) {
  std::string text = Filler(500) + "<GAME><title>x</TITLE>";
  text += std::string(9000, 'x') + "<game>" + std::string(70, '.') + "<TITLE>y</title>";
  struct Search {
    size_t from;
    std::string pattern;
    size_t limit;
  };
  const Search forward[] = {{0, "<GAME>", kNotFound}, {501, "<GAME>", kNotFound},
                            {0, "<TITLE>", kNotFound}, {0, "</TITLE>", 520},
                            {0, "</TITLE>", 521},      {9000, "</TITLE>", kNotFound},
                            {0, "<NONE>", kNotFound},  {7, "<G", 100}};
  GuardedPages pages(text.size() + 64 + 1);
  ASSERT_TRUE(pages.ok());
  for (size_t shift = 0; shift < 64; ++shift) {
    const char *t = PlaceAt(pages.end() - text.size() - 1 - shift, text);
    for (const PathName &p : kPaths) {
      if (!KeySearchPathAvailable(p.path)) continue;
      for (const Search &f : forward) {
        ScanContext reference(KeySearchPath::kScalar), context(p.path);
        EXPECT_EQ(FindForward(t, f.from, f.pattern, f.limit, context),
                  FindForward(t, f.from, f.pattern, f.limit, reference))
            << p.name << ", " << f.pattern << " from " << f.from << ", +" << shift;
      }
      // The nearest marker lies further back than the byte-by-byte window: the vector pass
      // from the start must find the last one before it, and a text without any says so.
      ScanContext context(p.path), again(p.path);
      EXPECT_EQ(FindBackward(t, text.size() - 5, "<GAME>", context), 9522u) << p.name;
      EXPECT_EQ(FindBackward(t, 9521, "<GAME>", again), 500u) << p.name;
      ScanContext none(p.path);
      EXPECT_EQ(FindBackward(t, text.size() - 5, "<GAMES>", none), kNotFound) << p.name;
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// Every path this CPU has must have run above. What the CPU has comes from a source
// independent of our own cpuid questions: the compiler's run time (natively and in the
// mingw build, under Wine too), or Windows' record in a build without it (which tells
// AVX2, and AVX-512 only where it knows it). The run time asks the CPU the program runs on,
// which under QEMU is the emulated model (QEMU_CPU); Wine's Windows record describes the
// machine's real CPU there, so it cannot be the reference in the emulated test runs.
TEST(KeySearchPaths, EveryPathTheCpuHasWasTested) {
  for (const PathName &p : kPaths) {
    std::printf("scan path %-6s %s\n", p.name,
                KeySearchPathAvailable(p.path) ? "tested" : "not available here");
  }
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
  const bool sse2 = __builtin_cpu_supports("sse2");
  const bool avx2 = __builtin_cpu_supports("avx2");
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#elif defined(_WIN32)
  const bool sse2 = IsProcessorFeaturePresent(10) != FALSE;
  const bool avx2 = IsProcessorFeaturePresent(40) != FALSE;
  const bool avx512 = false;  // Windows' record names AVX-512 F, not BW
#else
  const bool sse2 = false, avx2 = false, avx512 = false;
#endif
  EXPECT_EQ(KeySearchPathAvailable(KeySearchPath::kSse2), sse2);
  if (avx2) {
    EXPECT_TRUE(KeySearchPathAvailable(KeySearchPath::kAvx2));
  }
  if (avx512) {
    EXPECT_TRUE(KeySearchPathAvailable(KeySearchPath::kAvx512));
  }
#if defined(__GNUC__) || defined(__clang__)
  EXPECT_EQ(KeySearchPathAvailable(KeySearchPath::kAvx2), avx2);
  EXPECT_EQ(KeySearchPathAvailable(KeySearchPath::kAvx512), avx512);
#endif
}

// Once a call has read past its first stretches, the exports use the widest path there is.
TEST(KeySearchPaths, TheChosenPathIsTheWidestAvailable) {
  KeySearchPath widest = KeySearchPath::kScalar;
  for (KeySearchPath p : {KeySearchPath::kSse2, KeySearchPath::kAvx2, KeySearchPath::kAvx512}) {
    if (KeySearchPathAvailable(p)) widest = p;
  }
  std::vector<unsigned char> text(64, 'x');
  ScanContext context;
  const unsigned char *stop = nullptr;
  KeySearchPath chosen = context.PathFor(text.data(), &stop);
  for (int i = 0; i < 100 && stop != nullptr; ++i) {
    context.Consumed(64 * 1024);
    chosen = context.PathFor(text.data(), &stop);
  }
  EXPECT_EQ(stop, nullptr);
  EXPECT_EQ(chosen, widest);
}

// Where the platform keeps no full record (an MSVC build: Windows before 10 names no AVX2,
// no Windows names AVX-512BW), a call reads its first stretch with what is known and only
// then asks the CPU, once.
TEST(KeySearchPaths, WithoutAFullRecordTheCpuIsAskedOnlyAfterTheFirstStretch) {
  KeySearchPath widest = KeySearchPath::kScalar;
  for (KeySearchPath p : {KeySearchPath::kSse2, KeySearchPath::kAvx2, KeySearchPath::kAvx512}) {
    if (KeySearchPathAvailable(p)) widest = p;
  }
  if (widest == KeySearchPath::kScalar) GTEST_SKIP() << "no SSE2 on this CPU";
  platform::CpuRecord none;
  none.sse2 = true;
  platform::CpuRecord avx2;
  avx2.sse2 = avx2.avx2 = avx2.complete = true;
  struct Row {
    const char *what;
    platform::CpuRecord record;
    KeySearchPath interim;
    KeySearchPath finally;
  };
  const Row rows[] = {
      {"no record of the wide sets", none, KeySearchPath::kSse2, widest},
      {"AVX2 recorded, AVX-512BW not known", avx2, KeySearchPath::kAvx2,
       widest == KeySearchPath::kAvx512 ? KeySearchPath::kAvx512 : KeySearchPath::kAvx2},
  };
  std::vector<unsigned char> text(64, 'x');
  for (const Row &r : rows) {
    if (r.record.avx2 && !KeySearchPathAvailable(KeySearchPath::kAvx2)) continue;
    ScanContext context(r.record);
    const unsigned char *stop = nullptr;
    EXPECT_EQ(context.PathFor(text.data(), &stop), r.interim) << r.what;
    EXPECT_NE(stop, nullptr) << r.what;
    KeySearchPath chosen = r.interim;
    for (int i = 0; i < 100 && stop != nullptr; ++i) {
      context.Consumed(64 * 1024);
      chosen = context.PathFor(text.data(), &stop);
    }
    EXPECT_EQ(stop, nullptr) << r.what;
    EXPECT_EQ(chosen, r.finally) << r.what;
  }
}

}  // namespace
}  // namespace quorvel::lookup
