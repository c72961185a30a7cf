// document_diagnostics.h - the list doctor's diagnostics of an open list, as the
// protocol publishes them.
#pragma once

#include <string>
#include <vector>

#include "lint/lint_diagnostics.h"
#include "lsp/json.h"
#include "lsp/list_document.h"

namespace quorvel::probe::lsp {

// The doctor's run over the list's bytes, every diagnostic in line order.
std::vector<lint::Diagnostic> LintDocument(const ListDocument &document);

struct Range {
  Position start, end;
};
Json RangeJson(const Range &range);

// Where a diagnostic stands: its span where the doctor knows its column, else its whole
// line.
Range DiagnosticRange(const lint::Diagnostic &diagnostic, const ListDocument &document, PositionEncoding encoding);

// The link to a check's explanation: the README's table of checks, beside the program or
// in the source folder it was built from (an empty text where neither is found).
std::string CheckHref(const std::string &code);

// One published diagnostic: range, severity, code, its link, source "quorvel", message.
Json DiagnosticJson(const lint::Diagnostic &diagnostic, const ListDocument &document, PositionEncoding encoding);

}  // namespace quorvel::probe::lsp
