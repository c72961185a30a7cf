// format_gcc.cpp - LIST:LINE:COL: error: CRC: message [code], as compilers print them.
#include "formats/diagnostic_writer.h"
#include "text/terminal_text.h"

namespace quorvel::probe {
namespace lint {

std::string FormatDiagnostic(const std::string &listName, const Diagnostic &d) {
  const CheckInfo &info = InfoOf(d.check);
  const Span span = SpanOf(d);
  // The checks quote what they show through ShowText already; escaping once more here
  // changes nothing of that and keeps any text a message takes in from reaching the
  // terminal raw or breaking the line.
  return listName + ":" + std::to_string(span.line) + ":" + std::to_string(span.column) + ": " +
         (info.error ? "error: " : "warning: ") + EscapeControls(d.crc) + ": " + EscapeControls(d.message) + FixableMark(d) + " [" +
         info.code + "]\n";
}

}  // namespace lint

namespace {

class GccWriter : public DiagnosticWriter {
 public:
  explicit GccWriter(const WriterContext &context) : name_(context.shownPath) {}
  std::string Write(const lint::Diagnostic &d) override { return lint::FormatDiagnostic(name_, d); }

 private:
  std::string name_;
};

}  // namespace

std::unique_ptr<DiagnosticWriter> MakeGccWriter(const WriterContext &context) {
  return std::make_unique<GccWriter>(context);
}

}  // namespace quorvel::probe
