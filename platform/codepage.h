// codepage.h - UTF-8 to the host's ANSI code page (932).
#pragma once

#include <string>
#include <string_view>

namespace quorvel::platform {

// Converts one value of a list declared as UTF-8. The result is the code-page-932 text
// up to its first NUL. Malformed UTF-8 never fails: it becomes replacement characters,
// and a character that code page 932 lacks becomes the default character '?'.
//
// On Windows this is MultiByteToWideChar(CP_UTF8) then WideCharToMultiByte(CP_ACP);
// elsewhere it is Utf8ToCp932Portable, which gives the same bytes.
std::string Utf8ToAnsi(std::string_view value);

// Our own decoder and table; what Windows does with code page 932, for every input.
// Compiled into every build so that the Windows-side tests can compare the two.
std::string Utf8ToCp932Portable(std::string_view value);

}  // namespace quorvel::platform
