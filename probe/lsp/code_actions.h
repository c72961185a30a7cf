// code_actions.h - the doctor's corrections as the editor's code actions: each fix-it as
// a quick fix, all of them as "fix all", and a lint-ignore comment for an entry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lint/lint_diagnostics.h"
#include "lsp/document_diagnostics.h"
#include "lsp/json.h"
#include "lsp/list_document.h"

namespace quorvel::probe::lsp {

// A fix-it on the list's bytes as a protocol TextEdit on the editor's text. An edit that
// begins or ends inside a character (a double-byte one of code page 932) is widened to
// whole characters, the bytes it takes in kept. Nothing where the editor could not save
// the result in the list's encoding (a replacement in the other encoding, such as a
// value converted to UTF-8 in a code-page-932 list): offered, it would corrupt the list.
std::optional<Json> TextEditJson(const lint::Edit &edit, const ListDocument &document, PositionEncoding encoding);

// The whole list corrected as --fix corrects it, as an edit per run of changed lines (in
// order, none overlapping, each trimmed to the bytes that change), so that a large list
// is not sent back whole; none when it is clean.
std::vector<lint::Edit> FixAllEdits(const ListDocument &document);

// A lint-ignore comment for the diagnostic's check, inserted before its entry's marker
// (on a line of its own where the marker begins a line), where the diagnostic belongs to
// an entry; nothing for a verdict on the whole list.
std::optional<lint::Edit> IgnoreEdit(const lint::Diagnostic &diagnostic, const ListDocument &document);

struct CodeActionRequest {
  std::string uri;
  Range range;
  std::vector<std::string> only;  // kinds asked for; empty: all
};

// The actions for a range: a quick fix and an ignore comment for each diagnostic whose
// line the range touches, and "fix all" (source.fixAll) where anything can be corrected.
Json CodeActions(const CodeActionRequest &request, const std::vector<lint::Diagnostic> &diagnostics,
                 const ListDocument &document, PositionEncoding encoding);

}  // namespace quorvel::probe::lsp
