// file_names.h - arguments and file names as the probe holds them: UTF-8, on Windows too.
//
// The Windows probe takes its command line in UTF-16 (wmain) and converts it, so that a
// list whose name holds a character the ANSI code page lacks (é on a Japanese Windows,
// kana on an English one) still opens: through the ANSI command line it would arrive as
// '?' or a look-alike, naming another file. Files are opened and libraries loaded by
// their UTF-16 names; elsewhere the bytes are the system's own and pass unchanged.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quorvel::probe {

// fopen(path, "rb") for a UTF-8 path; errno is set on failure.
std::FILE *OpenForReading(const std::string &path);

#if defined(_WIN32)
// Lone surrogates and invalid bytes become U+FFFD (they name no file anyway).
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
// What a host in this process would pass: the text in the ANSI code page.
std::string Utf8ToAnsi(std::string_view text);
#endif

}  // namespace quorvel::probe
