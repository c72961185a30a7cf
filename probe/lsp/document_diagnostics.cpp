// document_diagnostics.cpp - the doctor's run over an open list, and its diagnostics as
// the protocol's.
#include "lsp/document_diagnostics.h"

#include <cstdio>

#include "formats/diagnostic_writer.h"
#include "host/plugin_loader.h"
#include "lint/lint_codes.h"
#include "lsp/file_uri.h"
#include "text/file_names.h"
#include "text/terminal_text.h"

namespace quorvel::probe::lsp {
namespace {

bool Exists(const std::string &path) {
  if (std::FILE *file = OpenForReading(path)) {  // a UTF-8 path, wide on Windows
    std::fclose(file);
    return true;
  }
  return false;
}

// The README that explains the checks: the release's beside the program, or the
// project's above the build folder the program was built in.
std::string ReadmeUri() {
  const std::string plugin = DefaultPluginPath();
  std::string folder = plugin.substr(0, plugin.find_last_of("\\/") + 1);
  for (int up = 0; up < 3 && folder.size() > 1; ++up) {
    if (Exists(folder + "README.md")) return FileUriOfPath(folder + "README.md");
    if (Exists(folder + "README.txt")) return FileUriOfPath(folder + "README.txt");
    folder.pop_back();  // the separator, then the folder's own name
    folder.erase(folder.find_last_of("\\/") + 1);
  }
  return {};
}

}  // namespace

std::vector<lint::Diagnostic> LintDocument(const ListDocument &document) {
  lint::MemorySource source(document.Bytes());
  std::vector<lint::Diagnostic> diagnostics;
  lint::LintCounts counts;
  std::string error;
  // A list in memory is always read whole: no error can arise that a file would have.
  lint::Lint(source, lint::LintSettings{}, [&](const lint::Diagnostic &d) { diagnostics.push_back(d); }, &counts,
             &error);
  return diagnostics;
}

Json RangeJson(const Range &range) {
  Json json;
  json.Set("start", Json().Set("line", static_cast<uint64_t>(range.start.line))
                        .Set("character", static_cast<uint64_t>(range.start.character)));
  json.Set("end", Json().Set("line", static_cast<uint64_t>(range.end.line))
                      .Set("character", static_cast<uint64_t>(range.end.character)));
  return json;
}

Range DiagnosticRange(const lint::Diagnostic &diagnostic, const ListDocument &document, PositionEncoding encoding) {
  // The span is known where the column is: byte 0 is also the start of the first line.
  if (diagnostic.column > 0 && diagnostic.end >= diagnostic.begin) {
    Range range{document.PositionOfByte(diagnostic.begin, encoding),
                document.PositionOfByte(diagnostic.end, encoding, true)};
    return range;
  }
  const Position end = document.LineEnd(diagnostic.line, encoding);
  return {{end.line, 0}, end};
}

std::string CheckHref(const std::string &code) {
  static const std::string readme = ReadmeUri();
  return readme.empty() ? std::string() : readme + "#" + code;
}

Json DiagnosticJson(const lint::Diagnostic &diagnostic, const ListDocument &document, PositionEncoding encoding) {
  const lint::CheckInfo &info = lint::InfoOf(diagnostic.check);
  Json json;
  json.Set("range", RangeJson(DiagnosticRange(diagnostic, document, encoding)));
  json.Set("severity", info.error ? 1 : 2);
  json.Set("code", info.code);
  const std::string href = CheckHref(info.code);
  if (!href.empty()) json.Set("codeDescription", Json().Set("href", href));
  json.Set("source", "quorvel");
  // The CRC leads, as on the doctor's lines, so that an entry is found by it; escaped as
  // there, so that no control or bidi character of the list reaches the editor's view.
  json.Set("message", EscapeControls(diagnostic.crc) + ": " + EscapeControls(diagnostic.message) + FixableMark(diagnostic));
  return json;
}

}  // namespace quorvel::probe::lsp
