// lint_command.cpp - the list doctor's reading, printing and exit status.
#include "lint/lint_command.h"

#include "lint/lint_diagnostics.h"
#include "host/list_scan.h"
#include "text/utf8_output.h"

namespace quorvel::probe {

std::string LintChecksHelp() { return ""; }

int RunLint(const Options &options) {
  std::string bytes, error;
  if (!ReadFileBytes(options.listPath, &bytes, &error)) {
    WriteUtf8(Stream::Err, "quorvel-probe: " + error + "\n");
    return 3;
  }
  const std::string shownName = options.listPath;
  const lint::LintResult result = lint::LintList(bytes);
  std::string out;
  for (const lint::Diagnostic &diagnostic : result.diagnostics) {
    out += lint::FormatDiagnostic(shownName, diagnostic);
    if (out.size() >= (1u << 16)) {
      if (!WriteUtf8(Stream::Out, out)) return 3;
      out.clear();
    }
  }
  if (!WriteUtf8(Stream::Out, out)) return 3;
  WriteUtf8(Stream::Err, lint::LintSummary(shownName, result));
  return result.diagnostics.empty() ? 0 : 1;
}

}  // namespace quorvel::probe
