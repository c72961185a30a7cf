// value_handover.h - what the lookup hands a column: the element's bytes made into the
// host's text. The lookup (ExtractField) and the list doctor both take a value this way,
// so what the doctor says the host shows cannot drift from what the plug-in answers.
#pragma once

#include <string>
#include <string_view>

#include "lookup/entities.h"

namespace quorvel::lookup {

// A value of ASCII bytes alone reads the same in UTF-8 and in every ANSI code page, so it
// needs neither the conversion nor, on a list whose declaration the key's pass left
// unsettled, the rest of the text read for it.
bool IsAscii(std::string_view value);

// The element's bytes, converted from UTF-8 when the value is not ASCII and the list is
// read as UTF-8, then with the five entities decoded. `listIsUtf8()` is asked only for a
// value that is not ASCII (settling it may cost a scan of the list); `toAnsi` is the
// conversion: the system's in the DLL, the portable table in the list doctor.
template <typename ListIsUtf8, typename ToAnsi>
std::string HandOverValue(std::string_view raw, ListIsUtf8 &&listIsUtf8, ToAnsi &&toAnsi) {
  if (!IsAscii(raw) && listIsUtf8()) return DecodeEntities(toAnsi(raw));
  return DecodeEntities(raw);
}

}  // namespace quorvel::lookup
