// list_fixer.cpp - the pieces of a list through the fixes, the declaration first.
#include "fix/list_fixer.h"

#include <optional>

#include "fix/declaration_fix.h"
#include "fix/entry_fixes.h"
#include "lint/lint_text.h"

namespace quorvel::probe::fix {

bool FixList(lint::PieceSource &source, const std::function<void(std::string_view)> &write, UnifiedDiff *diff,
             FixCounts *counts, std::string *error, bool *listUtf8Out) {
  lint::ListFacts facts;
  if (!lint::GatherFacts(source, &facts, error) || !source.Rewind(error)) return false;
  const bool listUtf8 = ValuesAreUtf8(facts);
  if (listUtf8Out != nullptr) *listUtf8Out = listUtf8;
  // A list in UTF-16 is no list the plug-in reads at all: nothing in it is corrected.
  const bool fixing = !lint::LooksLikeUtf16(source.Head());
  lint::Piece piece;
  bool inComment = false, first = true;
  while (source.Next(&piece, error)) {
    std::vector<Edit> edits;
    if (fixing) edits = FixPiece(piece, &inComment, listUtf8);
    // The declaration goes at the top: into the first piece that holds any text (the
    // text before the first marker is empty when the list begins with one).
    if (fixing && first && !piece.text.empty()) {
      if (std::optional<Edit> declaration = DeclarationFix(piece.text, facts)) {
        if (edits.empty() || edits.front().begin >= declaration->end) edits.insert(edits.begin(), std::move(*declaration));
      }
    }
    if (!piece.text.empty()) first = false;
    counts->corrections += edits.size();
    if (diff != nullptr) {
      size_t at = 0;
      for (const Edit &edit : edits) {
        diff->Same(piece.text.substr(at, edit.begin - at));
        diff->Changed(piece.text.substr(edit.begin, edit.end - edit.begin), edit.text);
        at = edit.end;
      }
      diff->Same(piece.text.substr(at));
    }
    if (edits.empty()) write(piece.text);
    else write(Applied(piece.text, edits));
    counts->bytesRead = piece.offset + piece.text.size();
  }
  return error->empty();
}

std::string FixText(std::string_view list, size_t *corrections) {
  lint::MemorySource source(list);
  std::string out, error;
  FixCounts counts;
  FixList(source, [&out](std::string_view bytes) { out.append(bytes); }, nullptr, &counts, &error);
  if (source.SawNul()) out.append(list.substr(counts.bytesRead));
  if (corrections != nullptr) *corrections = counts.corrections;
  return out;
}

}  // namespace quorvel::probe::fix
