// list_fixer.h - a whole list corrected, a piece at a time, in the order of its bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "fix/unified_diff.h"
#include "lint/lint_diagnostics.h"

namespace quorvel::probe::fix {

struct FixCounts {
  size_t corrections = 0;
  uint64_t bytesRead = 0;  // of the text the host reads (up to a NUL)
};

// Reads the source twice (the first pass judges the encoding, as the list doctor does),
// hands the corrected text to `write` in order and, when `diff` is given, the runs kept
// and replaced to it. False with *error set when the source could not be read.
bool FixList(lint::PieceSource &source, const std::function<void(std::string_view)> &write, UnifiedDiff *diff,
             FixCounts *counts, std::string *error, bool *listUtf8 = nullptr);

// The same for a list in memory (tests; the bytes after a NUL are kept too).
std::string FixText(std::string_view list, size_t *corrections = nullptr);

}  // namespace quorvel::probe::fix
