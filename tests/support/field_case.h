// field_case.h - one row of a getter's table of cases, and how it is checked.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/plugin_library.h"

namespace quorvel::test {

struct FieldCase {
  std::string what;  // shown when the case fails
  std::string list;
  std::string crc;
  int32_t crcKind;
  int32_t outSize;
  int32_t result;
  std::string text;  // what the host's buffer holds afterwards, for a fetch that succeeds
};

// Calls the getter and checks the result, the text written and the copy rule (nothing
// written on a negative result or a size query, nothing past outSize).
void ExpectText(QuorvelFieldGetter getter, const FieldCase &c);

// For GetImgNum and GetYear: the result, and the host's buffer left alone whatever
// outSize is.
void ExpectNumber(QuorvelFieldGetter getter, const FieldCase &c);

}  // namespace quorvel::test
