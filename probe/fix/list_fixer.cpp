// list_fixer.cpp - the pieces of a list through the fixes, the declaration first.
#include "fix/list_fixer.h"

#include <optional>

#include "fix/declaration_fix.h"
#include "fix/entry_fixes.h"
#include "lint/lint_text.h"

namespace quorvel::probe::fix {
namespace {

// The list's pieces as the corrected list will have them, for judging its encoding: its
// markup and values corrected, each value in its own encoding (no value converted), and
// split where a corrected marker begins an entry. So the encoding is judged on the values
// as they will be (one written in full-width digits is ASCII once fixed, and counts for
// neither encoding), and a second run judges alike.
class MeantPieces : public lint::PieceSource {
 public:
  explicit MeantPieces(lint::PieceSource &source) : source_(source) {}
  bool Next(lint::Piece *piece, std::string *error) override {
    if (next_ >= starts_.size()) {
      if (!source_.Next(&whole_, error)) return false;
      text_ = Applied(whole_.text, FixPiece(whole_, &inComment_, ValueEncoding::kOwn));
      starts_ = {0};
      line_ = whole_.line;
      counted_ = 0;
      // A marker corrected at the very start of the text before the first entry begins
      // an entry too: that text is then empty.
      for (size_t lt = text_.find('<', whole_.marked ? 1 : 0); lt != std::string::npos; lt = text_.find('<', lt + 1)) {
        if (lint::IsMarkerAt(text_, lt)) starts_.push_back(lt);
      }
      next_ = 0;
    }
    const size_t begin = starts_[next_];
    const size_t end = next_ + 1 < starts_.size() ? starts_[next_ + 1] : text_.size();
    *piece = whole_;
    piece->text = std::string_view(text_).substr(begin, end - begin);
    piece->offset = whole_.offset + begin;
    // Counted on from the previous part, so that many parts cost no more than one.
    line_ += lint::CountLineBreaks(std::string_view(text_).substr(counted_, begin - counted_));
    counted_ = begin;
    piece->line = line_;
    piece->marked = next_ > 0 || whole_.marked;
    ++next_;
    return true;
  }
  bool Rewind(std::string *error) override {
    starts_.clear();
    next_ = 0;
    inComment_ = false;
    return source_.Rewind(error);
  }
  bool SawNul() const override { return source_.SawNul(); }
  size_t NulLine() const override { return source_.NulLine(); }
  // The input past the NUL is --fix's to copy, not to read here.
  std::optional<uint64_t> MarkersAfterNul() override { return std::nullopt; }
  std::string_view Head() const override { return source_.Head(); }

 private:
  lint::PieceSource &source_;
  lint::Piece whole_;
  std::string text_;
  std::vector<size_t> starts_;
  size_t next_ = 0;
  bool inComment_ = false;
  size_t line_ = 1, counted_ = 0;  // the line of text_[counted_]
};

}  // namespace

bool FixList(lint::PieceSource &source, const std::function<void(std::string_view)> &write, UnifiedDiff *diff,
             FixCounts *counts, std::string *error, bool *listUtf8Out) {
  lint::ListFacts facts;
  MeantPieces meant(source);
  if (!lint::GatherFacts(meant, &facts, error) || !source.Rewind(error)) return false;
  const ValueEncoding encoding = ValuesEncoding(facts);
  if (listUtf8Out != nullptr) *listUtf8Out = encoding == ValueEncoding::kOwn ? facts.BytesUtf8() : encoding == ValueEncoding::kUtf8;
  // A list in UTF-16 is no list the plug-in reads at all: nothing in it is corrected.
  const bool fixing = !lint::LooksLikeUtf16(source.Head());
  lint::Piece piece;
  bool inComment = false, first = true;
  while (source.Next(&piece, error)) {
    std::vector<Edit> edits;
    if (fixing) edits = FixPiece(piece, &inComment, encoding);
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
