// json_text.h - text as a JSON string, and an edit's replacement as text a person reads.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::probe {

// `utf8` (valid UTF-8) as a quoted JSON string: quote, backslash and the controls escaped.
std::string JsonString(std::string_view utf8);

// A fix-it's replacement, written in the list's own encoding, as UTF-8: as it is where it
// is UTF-8 already (ASCII included), otherwise read as code page 932, the list's other
// encoding.
std::string ReplacementText(std::string_view listBytes);

}  // namespace quorvel::probe
