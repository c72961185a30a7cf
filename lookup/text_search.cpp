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
  // Normally the declaration ends within the first line; a list without one is read to its
  // end on every call, so both scans use the library's vectorised strstr and memchr
  // rather than a byte loop.
  const char *end = std::strstr(text, "?>");
  if (end == nullptr) end = text + std::strlen(text);
  // The '-' is the rarest byte of "UTF-8" in list text: find it, then look around it.
  // '8' is not '?', so a match whose '-' lies before the "?>" also ends before it.
  for (const char *dash = text;
       (dash = static_cast<const char *>(std::memchr(dash, '-', end - dash))) != nullptr; ++dash) {
    if (dash - text >= 3 && MatchesAt(dash - 3, 0, "UTF-8")) return true;
  }
  return false;
}

}  // namespace quorvel::lookup
