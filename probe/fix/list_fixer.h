// list_fixer.h - --fix: the list doctor's fix-its applied to a whole list, in the order of its bytes.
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

// The list doctor's fix-its applied: the diagnostics the settings do not silence, pass
// after pass on the corrected text until nothing changes; then the corrected text to
// `write` in order and, when `diff` is given, the runs kept and replaced to it.
// `corrections` counts the diagnostics corrected. False with *error set when the source
// could not be read.
bool FixList(lint::PieceSource &source, const std::function<void(std::string_view)> &write, UnifiedDiff *diff,
             FixCounts *counts, std::string *error, bool *listUtf8 = nullptr,
             const lint::LintSettings &settings = {});

// The same for a list in memory (tests; the bytes after a NUL are kept too).
std::string FixText(std::string_view list, size_t *corrections = nullptr);

}  // namespace quorvel::probe::fix
