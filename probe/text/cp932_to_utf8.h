// cp932_to_utf8.h - code-page-932 bytes shown as UTF-8, as Windows reads them.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::probe {

// What the plug-in hands a host is code page 932, read here as Windows reads it. A byte
// or byte pair that some UTF-16 unit round-trips to (per the checked-in table) becomes
// that unit; a duplicate code that Windows reads but never writes (NEC row 13, the NEC-
// selected IBM extensions ED-EE, the IBM extensions FA-FC) becomes its twin's unit, as
// on Windows (ED 95 and FA B1 are both U+FA11). Every other byte, such as a lead byte
// left last by a cut, becomes U+FFFD on its own and the byte after it is read afresh.
// Both builds use this, never the system's conversion, so that the Windows and the
// native probe show the same text.
std::string Cp932ToUtf8(std::string_view bytes);

// The same for text that is meant to be UTF-8 already: valid sequences pass, every byte
// that does not belong to one becomes U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// Text the system handed over in its own narrow encoding (an exception's or a loader's
// reason), as UTF-8 for a message: on Windows from the ANSI code page by the system's own
// conversion (whatever that code page is), elsewhere as meant to be UTF-8 already
// (SanitizeUtf8). Arguments and file names are UTF-8 from the start (text/file_names.h).
std::string SystemTextToUtf8(std::string_view text);

// Appends one code point as UTF-8.
void AppendUtf8(std::string &out, char32_t codePoint);

// The code point of the UTF-8 sequence at text[i], and its length, by the lead byte alone
// (meant for valid UTF-8): a byte that starts no sequence, or a sequence cut off by the
// end of the text, reads as U+FFFD of length 1.
char32_t CodePointAt(std::string_view text, size_t i, size_t *length);

}  // namespace quorvel::probe
