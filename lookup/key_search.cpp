// key_search.cpp - one pass over the text for both forms of the key and the declaration.
#include "key_search.h"

#include <algorithm>

#include "text_search.h"

namespace quorvel::lookup {

namespace {

// A key is ">" + CRC + "</" + tag + ">": its probe takes the CRC's last character and the
// '<' after it as the third and fourth anchors, so a candidate needs a value of exactly
// the CRC's length that starts and ends like it.
Probe KeyProbe(std::string_view key) {
  const size_t close = key.find("</", 1);
  return MakeProbe(key, close != std::string_view::npos && close >= 2 ? close - 1 : key.size() - 2);
}

// The vector probes take patterns of two bytes or more that share their first byte; the
// keys ExtractField builds always do.
bool ProbesApply(const KeyForms &keys) {
  return keys.padded.size() >= 2 && keys.plain.size() >= 2 && keys.padded[0] == keys.plain[0];
}

// Both forms start with '>', so every '>' is a candidate for both. The padded form wins
// wherever it stands: a plain match only remembers its place.
KeyMatch FindKeyScalarOnly(const char *text, const KeyForms &keys) {
  const bool distinct = keys.padded != keys.plain;
  KeyMatch plain{kNotFound, keys.plain.size()};
  for (size_t pos = 0; text[pos] != '\0'; ++pos) {
    if (MatchesAt(text, pos, keys.padded)) return {pos, keys.padded.size()};
    if (distinct && plain.pos == kNotFound && MatchesAt(text, pos, keys.plain)) plain.pos = pos;
  }
  return plain;
}

}  // namespace

KeyLookup FindKeyAndDeclaration(const char *text, const KeyForms &keys, ScanContext &context) {
  if (!ProbesApply(keys)) {
    return {FindKeyScalarOnly(text, keys), false, 0};
  }
  const bool distinct = keys.padded != keys.plain;
  ProbeSet probes;
  probes.declaration = true;
  // Where each form starts, counted back from a candidate.
  size_t paddedBack = 0, plainBack = 0;
  const size_t zeros = keys.padded.size() - std::min(keys.padded.size(), keys.plain.size());
  const std::string_view tail = keys.plain.substr(1);
  if (distinct && zeros > 0 && keys.padded.substr(1 + zeros) == tail && tail.size() >= 2) {
    // The padded form is the plain one with zeros after its '>': both end in the CRC as
    // passed and the closing tag, and one probe of that common tail finds both, at the
    // cost of one form.
    const size_t close = tail.find("</");
    probes.patterns[0] = MakeProbe(tail, close != std::string_view::npos && close >= 1
                                             ? close - 1
                                             : tail.size() - 2);
    probes.patternCount = 1;
    paddedBack = 1 + zeros;
    plainBack = 1;
  } else {
    probes.patterns[0] = KeyProbe(keys.padded);
    probes.patterns[1] = KeyProbe(keys.plain);
    probes.patternCount = distinct ? 2 : 1;
  }

  DeclarationTest declaration;
  KeyMatch plain{kNotFound, keys.plain.size()};
  CandidateScan scan(text, 0, probes, context);
  for (size_t pos; (pos = scan.Next()) != kNotFound;) {
    if (!declaration.settled && declaration.Consider(text, pos)) {
      probes.declaration = false;
      scan.SetProbes(probes);
    }
    if (pos >= paddedBack && MatchesAt(text, pos - paddedBack, keys.padded)) {
      const size_t at = pos - paddedBack;
      return {{at, keys.padded.size()}, declaration.utf8, declaration.settled ? kNotFound : at};
    }
    if (distinct && plain.pos == kNotFound && pos >= plainBack &&
        MatchesAt(text, pos - plainBack, keys.plain)) {
      plain.pos = pos - plainBack;
      if (probes.patternCount == 2) {
        probes.patternCount = 1;  // only the padded form is left to look for
        scan.SetProbes(probes);
      }
    }
  }
  // The whole text was read: an unsettled declaration test found neither "UTF-8" nor "?>".
  return {plain, declaration.utf8, kNotFound};
}

bool DeclaresUtf8(const char *text, const KeyLookup &found, ScanContext &context) {
  return found.declarationFrom == kNotFound ? found.utf8
                                            : DeclaresUtf8(text, found.declarationFrom, context);
}

KeyMatch FindKeyAlong(ScanPath path, const char *text, const KeyForms &keys) {
  if (!ScanPathAvailable(path)) path = ScanPath::kScalar;
  ScanContext context(path);
  return FindKeyAndDeclaration(text, keys, context).key;
}

}  // namespace quorvel::lookup
