// format_json.cpp - one JSON document: the list, every diagnostic, the summary.
//
// {"list": "games.xml", "diagnostics": [
//   {"line": 48, "column": 5, "endLine": 48, "endColumn": 31, "severity": "error",
//    "code": "date-form", "crc": "A0B1C2D3", "message": "...",
//    "fix": [{"begin": 1024, "end": 1050, "replacement": "2005年3月5日"}]},
//   ...],
//  "summary": {"entries": 17, "errors": 14, "warnings": 8, "ignored": 0}}
//
// Keys never change with the language; the message is in the language of the run. An
// end not known is the start; "fix" is there only for a diagnostic that has one.
#include "formats/diagnostic_writer.h"
#include "formats/json_text.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe {
namespace {

std::string Number(uint64_t n) { return std::to_string(n); }

class JsonWriter : public DiagnosticWriter {
 public:
  explicit JsonWriter(const WriterContext &context) : list_(SanitizeUtf8(context.listPath)) {}
  std::string Begin() override { return "{\"list\": " + JsonString(list_) + ", \"diagnostics\": ["; }
  std::string Write(const lint::Diagnostic &d) override {
    const Span span = SpanOf(d);
    std::string out = first_ ? "\n  {" : ",\n  {";
    first_ = false;
    out += "\"line\": " + Number(span.line) + ", \"column\": " + Number(span.column) +
           ", \"endLine\": " + Number(span.endLine != 0 ? span.endLine : span.line) +
           ", \"endColumn\": " + Number(span.endLine != 0 ? span.endColumn : span.column) +
           ", \"severity\": \"" + SeverityOf(d) + "\", \"code\": \"" + lint::InfoOf(d.check).code +
           "\", \"crc\": " + JsonString(d.crc) + ", \"message\": " + JsonString(d.message);
    if (!d.fixes.empty()) {
      out += ", \"fix\": [";
      for (size_t i = 0; i < d.fixes.size(); ++i) {
        const lint::Edit &edit = d.fixes[i];
        out += (i == 0 ? "{" : ", {") + std::string("\"begin\": ") + Number(edit.begin) + ", \"end\": " +
               Number(edit.end) + ", \"replacement\": " + JsonString(ReplacementText(edit.replacement)) + "}";
      }
      out += "]";
    }
    return out + "}";
  }
  std::string End(const lint::LintCounts &counts) override {
    return std::string(first_ ? "" : "\n") + "], \"summary\": {\"entries\": " + Number(counts.entries) +
           ", \"errors\": " + Number(counts.errors) + ", \"warnings\": " + Number(counts.warnings) +
           ", \"ignored\": " + Number(counts.ignored) + "}}\n";
  }

 private:
  std::string list_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<DiagnosticWriter> MakeJsonWriter(const WriterContext &context) {
  return std::make_unique<JsonWriter>(context);
}

}  // namespace quorvel::probe
