// text_search.cpp - the in-place searches used to find an entry's parts.
#include "text_search.h"

#include "lookup/candidate_scan.h"

namespace quorvel::lookup {

namespace {

// An entry marker is normally within a few hundred bytes before its key. Further back
// than this, a byte-by-byte walk would cost more than one vector pass from the start.
constexpr size_t kBackwardWindow = 4096;

size_t FindForwardBytewise(const char *text, size_t from, std::string_view pattern,
                           size_t limit) {
  for (size_t pos = from; text[pos] != '\0'; ++pos) {
    if (limit != kNotFound && pos + pattern.size() > limit) break;
    if (MatchesAt(text, pos, pattern)) return pos;
  }
  return kNotFound;
}

}  // namespace

size_t FindForward(const char *text, size_t from, std::string_view pattern, size_t limit,
                   ScanContext &context) {
  if (pattern.empty()) return from;
  if (limit != kNotFound && limit < from + pattern.size()) return kNotFound;
  if (pattern.size() < 2) return FindForwardBytewise(text, from, pattern, limit);
  ProbeSet probes;
  probes.patterns[0] = MakeProbe(pattern, pattern.size() - 2);
  probes.patternCount = 1;
  // The last start at which the pattern still ends at or before limit, plus one.
  const size_t starts = limit == kNotFound ? kNotFound : limit - pattern.size() + 1;
  CandidateScan scan(text, from, probes, context, starts);
  for (size_t pos; (pos = scan.Next()) != kNotFound;) {
    if (MatchesAt(text, pos, pattern)) return pos;
  }
  return kNotFound;
}

size_t FindForward(const char *text, size_t from, std::string_view pattern, size_t limit) {
  ScanContext context;
  return FindForward(text, from, pattern, limit, context);
}

size_t FindBackward(const char *text, size_t from, std::string_view pattern,
                    ScanContext &context) {
  const size_t nearest = from > kBackwardWindow ? from - kBackwardWindow : 0;
  for (size_t pos = from + 1; pos-- > nearest;) {
    if (MatchesAt(text, pos, pattern)) return pos;
  }
  if (nearest == 0 || pattern.empty()) return kNotFound;
  // Not near: the last occurrence that starts before `nearest`, in one forward pass. A
  // list whose markers are all written otherwise (with attributes, say) has none at all,
  // and this pass is what its answer costs.
  size_t last = kNotFound;
  for (size_t pos = 0; (pos = FindForward(text, pos, pattern, nearest - 1 + pattern.size(),
                                          context)) != kNotFound;
       ++pos) {
    last = pos;
  }
  return last;
}

size_t FindBackward(const char *text, size_t from, std::string_view pattern) {
  ScanContext context;
  return FindBackward(text, from, pattern, context);
}

bool DeclaresUtf8(const char *text, size_t from, ScanContext &context) {
  ProbeSet probes;
  probes.declaration = true;
  DeclarationTest test;
  CandidateScan scan(text, from, probes, context);
  for (size_t pos; (pos = scan.Next()) != kNotFound;) {
    if (test.Consider(text, pos)) return test.utf8;
  }
  return false;
}

bool DeclaresUtf8(const char *text) {
  ScanContext context;
  return DeclaresUtf8(text, 0, context);
}

}  // namespace quorvel::lookup
