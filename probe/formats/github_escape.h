// github_escape.h - the escapes of GitHub Actions workflow commands.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::probe {

// A command's data (after "::"): % as %25, CR as %0D, LF as %0A.
std::string EscapeCommandData(std::string_view text);

// A property's value (file=..., title=...): as data, and ':' as %3A, ',' as %2C.
std::string EscapeCommandProperty(std::string_view text);

}  // namespace quorvel::probe
