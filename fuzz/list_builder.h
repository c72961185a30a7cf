// list_builder.h - game lists built from fuzz input: entries that the lookup can find.
#pragma once

#include <string>

#include "fuzz/input_reader.h"

namespace quorvel::fuzz {

struct BuiltList {
  std::string text;
  std::string crc;  // mostly the CRC of one of the entries, in some spelling
};

// Declarations UTF-8 (either case), Shift_JIS or none; entries with markers and tags in
// varying letter case, keys with attributes, missing or cut tags; values made of
// numbers, separators, yen signs, date markers and Japanese text in UTF-8 and code page
// 932, entities, malformed UTF-8 and raw bytes.
BuiltList BuildList(InputReader &input);

}  // namespace quorvel::fuzz
