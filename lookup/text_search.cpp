// text_search.cpp - the in-place searches used to find an entry's parts.
#include "text_search.h"

#include <cstring>

namespace quorvel::lookup {

namespace {

// The next byte at or after p that folds to c (c is what the upper-cased text holds),
// or nullptr at the NUL. strchr and memchr never read past what they are given.
const char *NextCandidate(const char *p, const char *end, unsigned char c) {
  const bool letter = c >= 'A' && c <= 'Z';
  if (!letter) {
    if (end != nullptr) return static_cast<const char *>(std::memchr(p, c, end - p));
    return std::strchr(p, c);
  }
  for (; end == nullptr || p < end; ++p) {
    if (*p == '\0') return nullptr;
    if (FoldAscii(static_cast<unsigned char>(*p)) == c) return p;
  }
  return nullptr;
}

}  // namespace

size_t FindForward(const char *text, size_t from, std::string_view pattern, size_t limit) {
  if (pattern.empty()) return from;
  const char *end = nullptr;
  if (limit != kNotFound) {
    if (limit < from + pattern.size()) return kNotFound;
    end = text + (limit - pattern.size() + 1);  // last start that still fits, plus one
  }
  const unsigned char first = static_cast<unsigned char>(pattern.front());
  for (const char *p = text + from; (p = NextCandidate(p, end, first)) != nullptr; ++p) {
    const size_t pos = static_cast<size_t>(p - text);
    if (MatchesAt(text, pos, pattern)) return pos;
  }
  return kNotFound;
}

size_t FindBackward(const char *text, size_t from, std::string_view pattern) {
  for (size_t pos = from + 1; pos-- > 0;) {
    if (MatchesAt(text, pos, pattern)) return pos;
  }
  return kNotFound;
}

bool DeclaresUtf8(const char *text) {
  // "UTF-8" holds no '?', so a match that starts before the first "?>" ends before it.
  for (const char *p = text; *p != '\0'; ++p) {
    if (p[0] == '?' && p[1] == '>') return false;
    if (FoldAscii(static_cast<unsigned char>(*p)) == 'U' && MatchesAt(p, 0, "UTF-8")) return true;
  }
  return false;
}

}  // namespace quorvel::lookup
