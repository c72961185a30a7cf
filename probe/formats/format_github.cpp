// format_github.cpp - GitHub Actions workflow commands, which the run shows as
// annotations on the list's lines:
//   ::error file=lists/a.xml,line=48,col=5,endLine=48,endColumn=31,title=date-form::A0B1C2D3: ...
// A command is one line, so its data escapes %, CR and LF, and its properties also the
// ':' and ',' that would end them (the escapes the runner undoes). The runner reads the
// commands from standard output.
#include "formats/github_escape.h"

#include "formats/diagnostic_writer.h"
#include "text/cp932_to_utf8.h"
#include "text/terminal_text.h"

namespace quorvel::probe {

std::string EscapeCommandData(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '%') out += "%25";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out;
}

std::string EscapeCommandProperty(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : EscapeCommandData(text)) {
    if (c == ':') out += "%3A";
    else if (c == ',') out += "%2C";
    else out += c;
  }
  return out;
}

namespace {

class GithubWriter : public DiagnosticWriter {
 public:
  explicit GithubWriter(const WriterContext &context)
      : file_(EscapeCommandProperty(SanitizeUtf8(context.listPath))) {}
  std::string Write(const lint::Diagnostic &d) override {
    const Span span = SpanOf(d);
    std::string out = std::string("::") + SeverityOf(d) + " file=" + file_ + ",line=" + std::to_string(span.line) +
                      ",col=" + std::to_string(span.column);
    if (span.endLine != 0) {
      out += ",endLine=" + std::to_string(span.endLine) + ",endColumn=" + std::to_string(span.endColumn);
    }
    // The log shows the message too: what a terminal would act on is escaped first.
    return out + ",title=" + EscapeCommandProperty(lint::InfoOf(d.check).code) +
           "::" + EscapeCommandData(EscapeControls(d.crc) + ": " + EscapeControls(d.message) + FixableMark(d)) + "\n";
  }

 private:
  std::string file_;
};

}  // namespace

std::unique_ptr<DiagnosticWriter> MakeGithubWriter(const WriterContext &context) {
  return std::make_unique<GithubWriter>(context);
}

}  // namespace quorvel::probe
