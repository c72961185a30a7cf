// list_line_text.h - a line of the list as a person reads it: UTF-8, whichever encoding
// the list is in (the diff of --fix and the report show lines alike).
#pragma once

#include <string>
#include <string_view>

namespace quorvel::probe {

// `listUtf8`: the list's values are UTF-8. A code-page-932 list's line that reads as
// UTF-8 and not as code page 932 is a value saved in the other encoding, shown as UTF-8.
std::string ListLineText(std::string_view line, bool listUtf8);

}  // namespace quorvel::probe
