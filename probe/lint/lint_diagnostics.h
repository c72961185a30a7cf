// lint_diagnostics.h - the list doctor: every mistake in a game list, with its line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::probe::lint {

struct Diagnostic {
  size_t line = 1;     // 1-based: the line of the faulty markup or element
  bool error = true;   // false: a warning
  std::string crc;     // the entry's CRC as UTF-8, "-" when there is none
  std::string message; // UTF-8
};

struct LintResult {
  std::vector<Diagnostic> diagnostics;  // in line order
  size_t entries = 0;                   // entry markers the plug-in sees
  size_t errors = 0, warnings = 0;
};

// Reads the file's bytes as the plug-in reads a list (without calling it) and names
// each problem once. Linear in the size of the text.
LintResult LintList(std::string_view bytes);

// "LIST:LINE: error: CRC: message\n"
std::string FormatDiagnostic(const std::string &listName, const Diagnostic &diagnostic);

// The closing line for standard error.
std::string LintSummary(const std::string &listName, const LintResult &result);

}  // namespace quorvel::probe::lint
