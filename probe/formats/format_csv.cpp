// format_csv.cpp - one row per diagnostic under a header, as the table's CSV is written
// (quoted where a field needs it, CR LF line ends). The summary goes to standard error.
#include "formats/diagnostic_writer.h"
#include "host/report.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe {
namespace {

class CsvWriter : public DiagnosticWriter {
 public:
  explicit CsvWriter(const WriterContext &context) : list_(CsvField(SanitizeUtf8(context.listPath))) {}
  std::string Begin() override { return "file,line,column,endLine,endColumn,severity,code,crc,message\r\n"; }
  std::string Write(const lint::Diagnostic &d) override {
    const Span span = SpanOf(d);
    const size_t endLine = span.endLine != 0 ? span.endLine : span.line;
    const size_t endColumn = span.endLine != 0 ? span.endColumn : span.column;
    return list_ + "," + std::to_string(span.line) + "," + std::to_string(span.column) + "," +
           std::to_string(endLine) + "," + std::to_string(endColumn) + "," + SeverityOf(d) + "," +
           lint::InfoOf(d.check).code + "," + CsvField(d.crc) + "," + CsvField(d.message) + "\r\n";
  }

 private:
  std::string list_;
};

}  // namespace

std::unique_ptr<DiagnosticWriter> MakeCsvWriter(const WriterContext &context) {
  return std::make_unique<CsvWriter>(context);
}

}  // namespace quorvel::probe
