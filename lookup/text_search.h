// text_search.h - searching the host's list text in place.
//
// The list is matched without regard to ASCII letter case, as if its bytes a-z were
// upper-cased, but it is never copied: each comparison folds the text byte it reads.
// Patterns are given as they would appear in the upper-cased text. Verification reads the
// text byte by byte up to its first mismatch, and a NUL mismatches every pattern byte, so
// no search reads past the text's terminating NUL except the vector scans, whose reads
// stay inside pages the text occupies (candidate_scan.h).
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::lookup {

constexpr size_t kNotFound = static_cast<size_t>(-1);

class ScanContext;

constexpr unsigned char FoldAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// True when pattern occurs at text + pos. pos must not lie past the text's NUL.
inline bool MatchesAt(const char *text, size_t pos, std::string_view pattern) {
  const unsigned char *t = reinterpret_cast<const unsigned char *>(text) + pos;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (FoldAscii(t[i]) != static_cast<unsigned char>(pattern[i])) return false;
  }
  return true;
}

// Lowest pos >= from at which pattern occurs and ends at or before limit (kNotFound for
// no limit: the end of the text). from must not lie past the text's NUL.
size_t FindForward(const char *text, size_t from, std::string_view pattern, size_t limit,
                   ScanContext &context);
size_t FindForward(const char *text, size_t from, std::string_view pattern,
                   size_t limit = kNotFound);

// Highest pos <= from at which pattern occurs. from must not lie past the text's NUL.
size_t FindBackward(const char *text, size_t from, std::string_view pattern, ScanContext &context);
size_t FindBackward(const char *text, size_t from, std::string_view pattern);

// True when the text before its first "?>" (all of it if there is none) holds "UTF-8".
// With from > 0 the caller has already read the text before from without finding either.
bool DeclaresUtf8(const char *text, size_t from, ScanContext &context);
bool DeclaresUtf8(const char *text);

// The declaration test, fed the candidates of a scan for "?>" and "-8" in ascending order.
struct DeclarationTest {
  bool settled = false;
  bool utf8 = false;
  // True when the candidate at pos settles the question.
  bool Consider(const char *text, size_t pos) {
    // "UTF-8" holds neither '?' nor '>', so one whose '-' comes before the first "?>"
    // lies wholly before it.
    if (MatchesAt(text, pos, "?>")) {
      settled = true;
    } else if (pos >= 3 && MatchesAt(text, pos - 3, "UTF-8")) {
      settled = utf8 = true;
    }
    return settled;
  }
};

}  // namespace quorvel::lookup
