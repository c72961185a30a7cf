// char_class.h - the first-character test of a release number.
#pragma once

namespace quorvel::platform {

// True when the first character of text, as the run time's multibyte-to-wide conversion
// of the host process sees it, is a letter or a digit (IsCharAlphaNumericW). The empty
// text and a failed conversion count as character 0: not a letter or digit.
//
// On Windows: mbstowcs into a 40-character wide buffer, then IsCharAlphaNumericW.
// Elsewhere: a 256-entry table of that same step, recorded under Windows.
bool StartsWithLetterOrDigit(const char *text);

// The table itself, also compiled into the Windows-side tests for comparison.
bool StartsWithLetterOrDigitPortable(const char *text);

}  // namespace quorvel::platform
