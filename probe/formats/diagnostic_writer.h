// diagnostic_writer.h - the list doctor's diagnostics as text in one format.
//
// A writer is handed the diagnostics in the order the doctor finds them and returns the
// text for each at once, so that a list of millions of lines is printed as it is read;
// Begin and End frame a document (JSON, SARIF) or a header (CSV). The text is UTF-8.
#pragma once

#include <memory>
#include <string>

#include "formats/diagnostic_format.h"
#include "lint/lint_diagnostics.h"

namespace quorvel::probe {

struct WriterContext {
  std::string listPath;   // the list's name as given on the command line, UTF-8
  std::string shownPath;  // the same, escaped for a terminal (gcc, msvc)
  std::string readPath{};  // where its lines can be read again, if not at listPath
};

class DiagnosticWriter {
 public:
  virtual ~DiagnosticWriter() = default;
  virtual std::string Begin() { return {}; }
  virtual std::string Write(const lint::Diagnostic &diagnostic) = 0;
  virtual std::string End(const lint::LintCounts &) { return {}; }
};

std::unique_ptr<DiagnosticWriter> MakeDiagnosticWriter(DiagnosticFormat format, const WriterContext &context);

// The one writer of each format (format_*.cpp).
std::unique_ptr<DiagnosticWriter> MakeGccWriter(const WriterContext &context);
std::unique_ptr<DiagnosticWriter> MakeMsvcWriter(const WriterContext &context);
std::unique_ptr<DiagnosticWriter> MakeJsonWriter(const WriterContext &context);
std::unique_ptr<DiagnosticWriter> MakeCsvWriter(const WriterContext &context);
std::unique_ptr<DiagnosticWriter> MakeSarifWriter(const WriterContext &context);
std::unique_ptr<DiagnosticWriter> MakeGithubWriter(const WriterContext &context);

// Where a diagnostic stands as every format prints it: a column of 0 (not known) is
// printed as 1, the start of the line, which every editor can jump to; the end is
// printed only where it is known.
struct Span {
  size_t line, column;
  size_t endLine, endColumn;  // 0: not known
};
Span SpanOf(const lint::Diagnostic &diagnostic);

// " (fixable)" in the run's language where --fix corrects the problem, for the formats
// people read; the machine formats carry the fix-its themselves.
std::string FixableMark(const lint::Diagnostic &diagnostic);

// "error" or "warning": the same in every language.
const char *SeverityOf(const lint::Diagnostic &diagnostic);

}  // namespace quorvel::probe
