// malformed_corpus.h - a fixed corpus of broken and mixed UTF-8 for the converter.
#pragma once

#include <string>
#include <vector>

namespace quorvel::test {

// The same list on every run and every system: every value of one and two bytes, every
// value of three and four bytes drawn from the bytes at the decoder's range boundaries
// (alone and followed by more text), and seeded random mixes of valid characters with
// cut, overlong, out-of-range and stray sequences, many ending in a lead byte.
std::vector<std::string> MalformedCorpus();

}  // namespace quorvel::test
