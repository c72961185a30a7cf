// diagnostic_writer.cpp - choosing the writer, and what every format prints alike.
#include "formats/diagnostic_writer.h"

#include "messages/lint_messages.h"

namespace quorvel::probe {

std::unique_ptr<DiagnosticWriter> MakeDiagnosticWriter(DiagnosticFormat format, const WriterContext &context) {
  switch (format) {
    case DiagnosticFormat::kMsvc: return MakeMsvcWriter(context);
    case DiagnosticFormat::kJson: return MakeJsonWriter(context);
    case DiagnosticFormat::kCsv: return MakeCsvWriter(context);
    case DiagnosticFormat::kSarif: return MakeSarifWriter(context);
    case DiagnosticFormat::kGithub: return MakeGithubWriter(context);
    case DiagnosticFormat::kGcc: break;
  }
  return MakeGccWriter(context);
}

Span SpanOf(const lint::Diagnostic &d) {
  Span span{d.line, d.column == 0 ? 1 : d.column, 0, 0};
  // An end before the start would be a fault of the engine; no editor could take it.
  if (d.column != 0 && d.endLine != 0 && d.endColumn != 0 &&
      (d.endLine > d.line || (d.endLine == d.line && d.endColumn >= d.column))) {
    span.endLine = d.endLine;
    span.endColumn = d.endColumn;
  }
  return span;
}

const char *SeverityOf(const lint::Diagnostic &d) { return lint::InfoOf(d.check).error ? "error" : "warning"; }

std::string FixableMark(const lint::Diagnostic &diagnostic) {
  return diagnostic.fixes.empty() ? std::string() : Say(msg::lint::kFixable);
}

}  // namespace quorvel::probe
