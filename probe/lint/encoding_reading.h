// encoding_reading.h - in which encoding a value's bytes make sense for a Japanese game list.
//
// Many code-page-932 values are valid UTF-8 as well (half-width katakana pairs, the
// NEC-selected and IBM kanji of rows ED-EE and FA-FC), and a few UTF-8 values are valid
// code page 932. Validity alone would call them pasted in the other encoding although the
// host shows them as meant, so each reading is also judged for plausibility: the
// characters a game list holds, against the marks of a misreading (Hangul syllables,
// private-use or phonetic letters from code page 932 read as UTF-8; half-width katakana
// glued to rare kanji, unassigned codes, from UTF-8 read as code page 932).
#pragma once

#include <string_view>

namespace quorvel::probe::lint {

enum class Reading {
  kUtf8,   // only UTF-8 makes sense of it
  kCp932,  // only code page 932 does (or the bytes are not UTF-8 at all)
  kEither  // both do: nothing can be said
};

// For a value holding at least one byte above 0x7F.
Reading ReadingOf(std::string_view raw);

// Whether a value is in the other encoding than `ownUtf8` says the list is in: what
// ReadingOf tells, without judging the second reading where the first settles it.
bool InOtherEncoding(std::string_view raw, bool ownUtf8);

// Each reading on its own: well formed, and made of characters a list plausibly holds.
bool PlausibleUtf8(std::string_view raw);
bool PlausibleCp932(std::string_view raw);

}  // namespace quorvel::probe::lint
