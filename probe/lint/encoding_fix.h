// encoding_fix.h - a list whose bytes and the plug-in's reading disagree, fixed at its
// cause: the declaration at the top of the list.
//
// The plug-in reads every value as UTF-8 when "UTF-8" (any letter case) stands before the
// first "?>" of the text, and as code page 932 otherwise. A UTF-8 list without that gets
// the declaration (or its declaration's encoding becomes UTF-8); a code-page-932 list
// declared UTF-8 gets Shift_JIS in its declaration; one behind a comment or value that
// names UTF-8 gets a Shift_JIS declaration before it, so that its "?>" comes first.
#pragma once

#include <optional>
#include <string_view>

#include "lint/lint_diagnostics.h"

namespace quorvel::probe::lint {

// How the values are read and written: all in UTF-8, all in code page 932, or each in
// the encoding its bytes are in (no value converted: the encoding is the maintainer's).
enum class ValueEncoding { kUtf8, kCp932, kOwn };

// Whether the declaration is to change: the plug-in's reading and the bytes disagree, and
// the bytes say clearly which encoding the list is in (a byte-order mark, or at least
// twice as many values in one as in the other). Where it is close, the maintainer decides.
bool FixesEncoding(const ListFacts &facts);

// How the fixes read and write the values: in the bytes' encoding where the declaration
// changes, in the plug-in's where the two agree (a value in the other is converted), and
// each in its own where the encoding is left to the maintainer.
ValueEncoding ValuesEncoding(const ListFacts &facts);

// The encoding-mismatch diagnostic's fix-it: the edit to the text before the first entry
// (the first piece, which begins the file), if the encoding needs one.
std::optional<Edit> DeclarationFix(std::string_view firstPiece, const ListFacts &facts);

}  // namespace quorvel::probe::lint
