// text_search.cpp - the in-place searches used to find an entry's parts.
#include "text_search.h"

#include "lookup/candidate_scan.h"

namespace quorvel::lookup {

namespace {

// An entry marker is normally within a few hundred bytes before its key.
constexpr size_t kBackwardWindow = 1024;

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
  if (pattern.empty()) return from;
  // Forward scans over ever larger stretches before `from`, each keeping its last match:
  // the entry marker is normally a few hundred bytes back, and a list whose markers are
  // all written otherwise (with attributes, say) costs one vector pass over the text
  // before `from`, never a walk byte by byte.
  size_t end = from + 1;  // positions before end are still to search
  for (size_t window = kBackwardWindow; end > 0; window *= 8) {
    const size_t begin = end > window ? end - window : 0;
    size_t last = kNotFound;
    for (size_t pos = begin;
         (pos = FindForward(text, pos, pattern, end - 1 + pattern.size(), context)) != kNotFound;
         ++pos) {
      last = pos;
    }
    if (last != kNotFound) return last;
    end = begin;
  }
  return kNotFound;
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
