// format_msvc.cpp - FILE(LINE,COL): error CODE: CRC: message, the form Visual C++ prints.
//
// Sakura Editor's and Hidemaru's tag jump take "FILE(LINE,COL):" at the start of a line
// (a column counted in characters from the start of the line, 1-based), and Notepad++'s
// NppExec matches it with the mask %FILE%(%LINE%,%CHAR%): *. The code comes before the
// CRC, as Visual C++ puts its C2065, so that a filter can pick one check by it.
#include "formats/diagnostic_writer.h"
#include "text/terminal_text.h"

namespace quorvel::probe {
namespace {

class MsvcWriter : public DiagnosticWriter {
 public:
  explicit MsvcWriter(const WriterContext &context) : name_(context.shownPath) {}
  std::string Write(const lint::Diagnostic &d) override {
    const lint::CheckInfo &info = lint::InfoOf(d.check);
    const Span span = SpanOf(d);
    return name_ + "(" + std::to_string(span.line) + "," + std::to_string(span.column) + "): " + SeverityOf(d) + " " +
           info.code + ": " + EscapeControls(d.crc) + ": " + EscapeControls(d.message) + FixableMark(d) + "\n";
  }

 private:
  std::string name_;
};

}  // namespace

std::unique_ptr<DiagnosticWriter> MakeMsvcWriter(const WriterContext &context) {
  return std::make_unique<MsvcWriter>(context);
}

}  // namespace quorvel::probe
