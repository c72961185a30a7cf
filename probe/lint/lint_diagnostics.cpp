// lint_diagnostics.cpp - from entries as the plug-in sees them to messages for the maintainer.
#include "lint/lint_diagnostics.h"

#include "lint/character_names.h"
#include "lint/character_references.h"
#include "lint/full_width_digits.h"
#include "lint/long_values.h"
#include "lint/unclosed_comment.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "columns/column_rules.h"
#include "lint/checks_characters.h"
#include "lint/checks_date.h"
#include "lint/checks_entities.h"
#include "lint/checks_markup.h"
#include "lint/checks_numbers.h"
#include "lint/encoding_fix.h"
#include "lint/encoding_reading.h"
#include "lint/readings_values.h"
#include "lint/value_text.h"
#include "lint/lint_text.h"
#include "lookup/entities.h"
#include "lookup/value_handover.h"
#include "messages/lint_messages.h"
#include "platform/codepage.h"
#include "platform/cp932.h"
#include "quorvel.h"
#include "text/cp932_to_utf8.h"
#include "text/terminal_text.h"

namespace quorvel::probe::lint {
namespace m = msg::lint;
namespace {

constexpr const char *kNoCrc = "-";
constexpr size_t kCrcLabelLimit = 24;  // bytes of a CRC shown in the CRC slot

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Number(size_t n) { return std::to_string(n); }

// A key's CRC as the CRC slot of a diagnostic shows it: trimmed, cut, readable; "-" for none.
std::string KeyLabel(std::string_view pieceText, const Key &key) {
  const std::string_view crc = Trim(pieceText.substr(key.begin, key.end - key.begin));
  if (crc.empty()) return kNoCrc;
  return ShowText(crc.substr(0, kCrcLabelLimit), FirstInvalidUtf8(crc) == std::string_view::npos);
}

// A count as people read it: 5,582.
std::string Count(size_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string CodePointName(char32_t cp) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

// The character at raw[at] (UTF-8 where the key reads as UTF-8, code page 932 otherwise)
// and its length in bytes; 0 for none.
char32_t KeyCharacterAt(std::string_view raw, size_t at, size_t *length) {
  *length = 1;
  const bool utf8 = FirstInvalidUtf8(raw) == std::string_view::npos;
  if (static_cast<unsigned char>(raw[at]) >= 0x80) {
    if (utf8) CodePointAt(raw, at, length);
    else *length = Cp932CharLength(raw, at);
  }
  const std::string character = utf8 ? std::string(raw.substr(at, *length)) : Cp932ToUtf8(raw.substr(at, *length));
  size_t cpLength = 0;
  return character.empty() ? 0 : CodePointAt(character, 0, &cpLength);
}

// The keys the first pass puts in the CRC index, in the same order in both passes.
bool IndexedKey(const Key &key, std::string_view raw) { return key.closed && CrcIndex::KeyOf(raw).has_value(); }

// The entry's first "</GAME>" outside comments (one inside a comment is commented out),
// or npos. Comments and markers both come in text order: one cursor walks the comments.
size_t EntryClosing(const Entry &entry, std::string_view text) {
  size_t c = 0;
  for (size_t at = FindClosingMarker(text); at != std::string_view::npos; at = FindClosingMarker(text, at + 1)) {
    while (c < entry.comments.size() && entry.comments[c].end <= at) ++c;
    if (c == entry.comments.size() || at < entry.comments[c].begin) return at;
  }
  return std::string_view::npos;
}

bool AfterInexactMarker(const Entry &entry, size_t line) {
  return !entry.inexactMarkers.empty() && line >= entry.inexactMarkers.front().line;
}

// After a second key, elements written again are most likely another game's that lacks
// its <GAME>: that one mistake is named at the key, not once per element.
bool AfterSecondKey(const Entry &entry, size_t line) { return entry.keys.size() > 1 && line >= entry.keys[1].line; }

// --- the run -----------------------------------------------------------------------------
class Linter {
 public:
  // allFixIts: the fix-its of diagnostics only counted are kept too (--fix applies them;
  // --lint needs only to know that the one shown has one).
  Linter(const ListFacts &facts, std::vector<Diagnostic> *out, bool allFixIts)
      : facts_(facts), out_(out), allFixIts_(allFixIts) {}

  void CheckEntry(const Entry &entry, const Piece &piece);
  size_t lastMarkerLine() const { return lastMarker_; }

 private:
  // The diagnostic added, for its span and fix-it (valid until the next Add), or null
  // where it is only counted.
  Diagnostic *Add(size_t line, Check check, std::string message, std::vector<Claim> claims = {}) {
    // One entry may repeat a mistake without end (a hostile or broken file): past a few
    // of a kind, the rest are counted onto the last one shown, so memory stays bounded.
    if (Hidden(check)) {
      // Counted onto the last one shown, which stands for them: their fix-its join its
      // own, so that --fix corrects them all in one pass.
      return Proxy(check);
    }
    proxy_ = false;
    const size_t kind = static_cast<size_t>(check);
    ++shown_[kind];
    if (labelKey_ != nullptr) {
      crc_ = KeyLabel(piece_->text, *labelKey_);
      labelKey_ = nullptr;
    }
    last_[kind] = out_->size();
    out_->push_back({line, check, crc_, std::move(message)});
    Diagnostic &added = out_->back();
    if (nearBegin_ != std::string_view::npos) Span(&added, nearBegin_, nearEnd_);
    if (claims.empty()) return &added;
    added.claims = std::move(claims);
    added.claimKey = std::string(claimKey_);
    added.claimKeyLine = claimKeyLine_;
    added.claimUtf8 = reading_;
    return &added;
  }

  // --- spans ---------------------------------------------------------------------------
  // What the checks look at: the span a diagnostic gets unless it is given its own.
  void Near(size_t begin, size_t end) {
    nearBegin_ = begin;
    nearEnd_ = end;
  }
  // The piece's bytes [begin, end) as the diagnostic's span: its line is that of begin.
  void Span(Diagnostic *d, size_t begin, size_t end) {
    if (d == nullptr || proxy_) return;
    d->begin = piece_->offset + begin;
    d->end = piece_->offset + end;
    d->column = ColumnAt(begin);
    d->endLine = d->line + CountLineBreaks(piece_->text.substr(begin, end - begin));
    // A CR LF cut by the span's end is one line end, counted once it is whole.
    if (end > begin && end < piece_->text.size() && piece_->text[end - 1] == '\r' && piece_->text[end] == '\n') --d->endLine;
    d->endColumn = ColumnAt(end);
  }
  // 1-based: characters of the list's encoding from the start of the line to text[pos].
  size_t ColumnAt(size_t pos) {
    const std::string_view text = piece_->text;
    size_t lineStart = pos;
    while (lineStart > 0 && text[lineStart - 1] != '\n' && text[lineStart - 1] != '\r') --lineStart;
    return 1 + (lineStart == 0 ? carryColumn_ : 0) + Characters(text.substr(lineStart, pos - lineStart));
  }
  size_t Characters(std::string_view text) const {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
      const auto lead = static_cast<unsigned char>(text[i]);
      if (reading_) i += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      else i += Cp932CharLength(text, i);
    }
    return count;
  }
  // After a piece: the characters on its last line, where the next piece's first line begins.
  void CarryColumn() {
    const std::string_view text = piece_->text;
    const size_t lastBreak = text.find_last_of("\r\n");
    if (lastBreak == std::string_view::npos) carryColumn_ += Characters(text);
    else carryColumn_ = Characters(text.substr(lastBreak + 1));
  }
  size_t nearBegin_ = std::string_view::npos, nearEnd_ = 0;
  bool proxy_ = false;  // the last Add was counted onto an earlier diagnostic
  size_t carryColumn_ = 0;  // characters before the piece's first byte on its line

  // --- fix-its -------------------------------------------------------------------------
  // The piece's bytes [begin, end) to become `replacement` (in the list's encoding), as
  // part of the diagnostic's one correction. Only the bytes that change are kept in the
  // edit, cut at whole characters, so that corrections of one value rarely overlap.
  void FixIt(Diagnostic *d, size_t begin, size_t end, std::string_view replacement) {
    if (d == nullptr || (proxy_ && !allFixIts_)) return;
    size_t prefix = 0, suffix = 0;
    if (!Unchanged(begin, end, replacement, &prefix, &suffix)) return;
    d->fixes.push_back({piece_->offset + begin + prefix, piece_->offset + end - suffix,
                        std::string(replacement.substr(prefix, replacement.size() - prefix - suffix))});
  }
  // The same, taking the replacement: a whole value of megabytes is not copied again.
  void FixItTaking(Diagnostic *d, size_t begin, size_t end, std::string &&replacement) {
    if (d == nullptr || (proxy_ && !allFixIts_)) return;
    size_t prefix = 0, suffix = 0;
    if (!Unchanged(begin, end, replacement, &prefix, &suffix)) return;
    replacement.erase(replacement.size() - suffix);
    replacement.erase(0, prefix);
    d->fixes.push_back({piece_->offset + begin + prefix, piece_->offset + end - suffix, std::move(replacement)});
  }
  // How many bytes at each end of the piece's [begin, end) its replacement keeps, cut at
  // characters whole on both sides; false where nothing changes.
  bool Unchanged(size_t begin, size_t end, std::string_view replacement, size_t *prefixOut, size_t *suffixOut) const {
    const std::string_view old = piece_->text.substr(begin, end - begin);
    if (old == replacement) return false;
    const size_t shorter = std::min(old.size(), replacement.size());
    size_t prefix = 0;
    while (prefix < shorter && old[prefix] == replacement[prefix]) ++prefix;
    if (prefix > 0) prefix = CommonBoundaryFromStart(old, replacement, prefix);
    size_t suffix = 0;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == replacement[replacement.size() - 1 - suffix]) {
      ++suffix;
    }
    if (suffix > 0) suffix = CommonBoundaryFromEnd(old, replacement, suffix);
    *prefixOut = prefix;
    *suffixOut = suffix;
    return true;
  }
  // The places a text's characters begin, from the first byte on, read in the list's
  // encoding; walked, never listed (a value of megabytes would take eight bytes a byte).
  class CharacterWalk {
   public:
    CharacterWalk(std::string_view text, bool utf8) : text_(text), utf8_(utf8) {}
    size_t at() const { return at_; }
    bool done() const { return at_ >= text_.size(); }
    void Step() {
      size_t length = 1;
      if (utf8_) {
        const auto lead = static_cast<unsigned char>(text_[at_]);
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      } else {
        length = Cp932CharLength(text_, at_);
      }
      at_ = std::min(text_.size(), at_ + length);
    }

   private:
    std::string_view text_;
    bool utf8_;
    size_t at_ = 0;
  };
  // The last place at or before `most` where a character begins in both texts.
  size_t CommonBoundaryFromStart(std::string_view a, std::string_view b, size_t most) const {
    CharacterWalk x(a, reading_), y(b, reading_);
    size_t best = 0;
    while (x.at() <= most && y.at() <= most) {
      if (x.at() == y.at()) {
        best = x.at();
        if (x.done() || y.done()) break;
        x.Step();
        y.Step();
      } else if (x.at() < y.at()) {
        if (x.done()) break;
        x.Step();
      } else {
        if (y.done()) break;
        y.Step();
      }
    }
    return best;
  }
  // The longest common tail of at most `most` bytes that begins at a character in both.
  size_t CommonBoundaryFromEnd(std::string_view a, std::string_view b, size_t most) const {
    CharacterWalk x(a, reading_), y(b, reading_);
    for (;;) {
      const size_t tailX = a.size() - x.at(), tailY = b.size() - y.at();
      if (tailX == tailY && tailX <= most) return tailX;
      if (tailX >= tailY) {
        if (x.done()) return 0;
        x.Step();
      } else {
        if (y.done()) return 0;
        y.Step();
      }
    }
  }
  // The encoding a value's correction is written in: the list's (once its declaration is
  // right), or, where which one is the maintainer's to say, the value's own.
  bool WritesUtf8(std::string_view raw) const {
    if (facts_.Mismatch() && !FixesEncoding(facts_)) return FirstInvalidUtf8(raw) == std::string_view::npos;
    return reading_;
  }
  // A value of the piece at [begin, end) corrected by `fix` on its UTF-8 text.
  template <typename Fix>
  void FixValue(Diagnostic *d, size_t begin, size_t end, Fix &&fix) {
    if (d == nullptr) return;
    const std::string_view raw = piece_->text.substr(begin, end - begin);
    // A value that runs into other markup (an element closed only by a later one's tag)
    // has no certain meaning: it is left to the maintainer.
    if (HoldsMarkup(raw)) return;
    std::optional<ValueText> value = ValueText::Read(raw, WritesUtf8(raw));
    if (!value) return;
    std::optional<std::string> fixed = value->Write(fix(value->TakeUtf8()));
    if (fixed) FixItTaking(d, begin, end, std::move(*fixed));
  }
  bool Commented(size_t pos) const {
    const std::vector<Range> &ranges = entry_->comments;
    auto after = std::upper_bound(ranges.begin(), ranges.end(), pos, [](size_t p, const Range &r) { return p < r.begin; });
    return after != ranges.begin() && pos < std::prev(after)->end;
  }
  // An element opened by a tag that ends at `valueBegin`, closed as meant: the closing
  // tag's name corrected where it is misspelt or lacks its '<'.
  void FixClosing(Diagnostic *d, size_t valueBegin, std::string_view name, std::string_view written) {
    const std::optional<MeantClosing> close = FindMeantClosing(piece_->text, valueBegin, name, written);
    if (!close || close->exact) return;
    if (close->bare) {
      FixIt(d, close->begin, close->begin, "<");
      return;
    }
    const std::string_view closing = piece_->text.substr(close->nameBegin, close->nameEnd - close->nameBegin);
    FixIt(d, close->nameBegin, close->nameEnd, NameIs(closing, name) ? std::string(closing) : InCaseOf(closing, name));
    FixIt(d, close->nameEnd, close->gt, "");  // </PUBLISHER >
  }
  // A claim of what the host shows in one column, from the entry's view or a value's cell.
  static std::vector<Claim> Claims(size_t column, const Cell &cell) { return {Claim{column, cell, true}}; }
  // The whole row: this entry's data, as a host asking for the claim's key gets it.
  std::vector<Claim> RowClaims(bool quoted) {
    std::vector<Claim> row;
    const EntryCells &view = View();
    for (size_t c = 0; c < kColumns; ++c) row.push_back({c, view.cells[c], quoted});
    row.push_back({kNumericPriceColumn, view.numericPrice, quoted});
    return row;
  }
  void ClaimFor(std::string_view pieceText, const Key &key) {
    claimKey_ = pieceText.substr(key.begin, key.end - key.begin);
    claimKeyLine_ = key.line;
  }

 public:
  // True, and counted, when no more of this kind are shown in the entry: a caller that
  // repeats per key asks first, so that a message nobody sees is never made.
  bool Hidden(Check check) {
    const size_t kind = static_cast<size_t>(check);
    if (shown_[kind] < kShownPerEntry) return false;
    ++hidden_[kind];
    return true;
  }
  // The entries after a second declaration whose values are in the other encoding.
  uint64_t PastedStrays() const {
    return facts_.BytesUtf8() ? facts_.pasted.cp932Entries : facts_.pasted.utf8Entries;
  }
  // After a "<!--" that never closes: named once there, not at each entry it swallows.
  bool InUnclosedComment(size_t line) const {
    return facts_.unclosedCommentLine != 0 && line > facts_.unclosedCommentLine;
  }
  // The last shown diagnostic of a kind, standing for one more counted onto it: its fix-it
  // joins that one's.
  Diagnostic *Proxy(Check check) {
    proxy_ = true;
    return &(*out_)[last_[static_cast<size_t>(check)]];
  }
  // The CRC slot of the next diagnostic: the key's, made only when one is shown.
  void LabelBy(const Key &key) { labelKey_ = &key; }

  // Called once an entry's diagnostics are all in.
  void CloseEntry() {
    if (piece_ != nullptr) CarryColumn();
    Near(std::string_view::npos, 0);
    for (size_t kind = 0; kind < kKinds; ++kind) {
      if (hidden_[kind] == 0) continue;
      Diagnostic &last = (*out_)[last_[kind]];
      last.message += Say(m::kAndMore, {Count(hidden_[kind])});
      last.hidden = hidden_[kind];
    }
    shown_.fill(0);
    hidden_.fill(0);
  }

 private:
  static constexpr size_t kKinds = static_cast<size_t>(Check::kCount);
  static constexpr size_t kShownPerEntry = 20;
  std::array<size_t, kKinds> shown_{}, hidden_{}, last_{};
  std::string Quote(std::string_view raw) const { return QuoteValue(raw, FirstInvalidUtf8(raw) == std::string_view::npos); }
  std::string Show(std::string_view raw) const { return ShowText(raw, FirstInvalidUtf8(raw) == std::string_view::npos); }
  std::string Column(size_t e) const { return Say(m::kColumnNames[e]); }

  // <GAME id="1">, <GAME >, <GMAE> as the marker the plug-in reads, unless it stands in a
  // comment (what was meant there is unknown) or is cut short.
  void FixMarker(Diagnostic *d, const InexactMarker &marker) {
    const size_t at = static_cast<size_t>(marker.text.data() - piece_->text.data());
    Span(d, at, at + marker.text.size());
    if (d == nullptr || !marker.closed || Commented(at)) return;
    if (marker.text.size() >= 2 && marker.text[marker.text.size() - 2] == '/') return;  // <GAME/>
    std::string_view name = marker.text.substr(1);
    while (!name.empty() && IsXmlSpace(name.front())) name.remove_prefix(1);  // < GAME>
    FixIt(d, at, at + marker.text.size(), "<" + InCaseOf(name.substr(0, 4), "GAME") + ">");
  }
  // A key written with white space, a 0x or full-width digits, as the CRC alone; left to
  // the maintainer (and said why) where that CRC is another entry's, or its padded twin:
  // one of the two would then hide the other.
  void FixKey(Diagnostic *d, const Key &key) {
    if (d == nullptr || key.inComment) return;
    const std::string_view raw = piece_->text.substr(key.begin, key.end - key.begin);
    const std::optional<ValueText> value = ValueText::Read(raw, WritesUtf8(raw));
    if (!value) return;
    const std::optional<std::string> meant = MeantCrc(value->Utf8());
    if (!meant) return;
    if (const std::optional<uint64_t> index = CrcIndex::KeyOf(*meant)) {
      std::optional<CrcHolder> held = facts_.crcs.First(*index);
      if (!held) held = facts_.crcs.FirstPadded(*index);
      if (held) {
        if (!proxy_) d->message += Say(m::kKeyFixHeld, {*meant, Number(held->line)});
        return;
      }
    }
    FixIt(d, key.begin, key.end, *meant);
  }
  void CheckKeys(const Entry &entry);
  void CheckElements(const Entry &entry);
  void CheckValue(size_t e, const Element &element);
  bool CheckEncoding(size_t e, std::string_view raw, size_t valueLine, const Cell &cell);
  // Each reference the plug-in does not decode, as its character where the list's
  // encoding holds it. One that would make "&amp;" before an entity's name (&#38;lt;) is
  // left: the value would then read as escaped twice, and a second run change it again.
  void FixReferences(Diagnostic *d, std::string_view raw) {
    if (d == nullptr) return;
    const bool utf8 = WritesUtf8(raw);
    size_t from = 0;
    std::string_view written;
    for (size_t at = FirstUnknownEntity(raw, &written); at != std::string_view::npos;
         at = FirstUnknownEntity(raw.substr(from), &written)) {
      at += from;
      from = at + written.size();
      const std::string character = RepairEntities(std::string(written));
      if (character == written) continue;
      std::string after(raw.substr(from, 8));
      size_t twice = 0;
      if (character[0] == '&' && DoubleEscape(character + after, &twice) == 0) continue;
      const std::optional<ValueText> value = ValueText::Read(written, utf8);
      const std::optional<std::string> bytes = value ? value->Write(character) : std::nullopt;
      if (bytes) FixIt(d, value_->valueBegin + at, value_->valueBegin + from, *bytes);
    }
  }
  // Comments inside a value closed by its own "</NAME>", moved after that tag.
  void MoveComments(Diagnostic *d, size_t e) {
    if (d == nullptr) return;
    const size_t begin = value_->valueBegin, end = value_->valueEnd;
    const std::string_view raw = piece_->text.substr(begin, end - begin);
    std::string comments;
    std::vector<Range> cut;
    for (size_t at = raw.find("<!--"); at != std::string_view::npos; at = raw.find("<!--", at)) {
      const size_t close = raw.find("-->", at + 4);
      if (close == std::string_view::npos) return;
      comments += raw.substr(at, close + 3 - at);
      cut.push_back({at, close + 3});
      at = close + 3;
    }
    const size_t closeEnd = end + 3 + std::strlen(kElementNames[e]);
    if (closeEnd > piece_->text.size()) return;
    for (const Range &range : cut) FixIt(d, begin + range.begin, begin + range.end, "");
    FixIt(d, closeEnd, closeEnd, comments);
  }
  void CheckCharacters(size_t e, std::string_view raw, size_t valueLine, const Cell &cell);
  void CheckNumbers(size_t e, std::string_view raw, const std::string &delivered, const Cell &cell, size_t line);
  void CheckDate(std::string_view raw, const std::string &delivered, const Cell &cell, size_t line);

  const ListFacts &facts_;
  std::vector<Diagnostic> *out_;
  bool allFixIts_ = false;
  const Piece *piece_ = nullptr;
  std::string crc_ = kNoCrc;
  const Key *labelKey_ = nullptr;
  size_t lastMarker_ = 0;  // line of the latest "<GAME>", 0 before the first
  size_t keyNumber_ = 0;  // of the next key the index holds, counted as GatherFacts adds them
  // How the values are judged: as the plug-in reads them, or, where the whole list is
  // read in the wrong encoding (said once at the top), as they are meant.
  bool reading_ = false;
  // The entry's cells in that reading, computed when a message first needs them (most
  // entries need none, and a value's own cell is computed where it is checked).
  const EntryCells &View() {
    if (!viewed_) view_ = ViewEntry(*entry_, piece_->text, reading_);
    viewed_ = true;
    return view_;
  }
  const Entry *entry_ = nullptr;
  EntryCells view_;
  bool viewed_ = false;
  std::string_view claimKey_;
  size_t claimKeyLine_ = 0;
  // An entry cut short by a <GAME> before its </GAME> is named once, at that marker; the
  // entry that marker begins then holds the rest of the cut one, which is not its own.
  size_t markersSeen_ = 0;
  bool cutShort_ = false, cutInComment_ = false;  // said of the entry before this one
  bool swallowed_ = false;  // this entry is only a marker inside a comment, holding the cut entry's rest
  size_t tailLine_ = 0;     // from here on (the first </GAME>), the cut entry's elements; 0: none
  // Values of this entry in the other encoding: one is named alone, several (an entry
  // pasted from a list in the other encoding) in one line.
  struct Stray {
    size_t line = 0;
    size_t column = 0;
    size_t begin = 0, end = 0;  // the value, in the piece
    size_t at = 0;              // its first byte in the other encoding, in the piece
    std::string alone, item;  // the message for it alone, and its part of the entry's
    Cell cell;
  };
  std::vector<Stray> strays_;
  bool straysUtf8_ = false;
  void SayStrays();
  // A value in the other encoding, written in the list's; where a character has no form
  // there, or the list's encoding is the maintainer's to say, it stays.
  void FixStray(Diagnostic *d, const Stray &stray) {
    if (d == nullptr || (facts_.Mismatch() && !FixesEncoding(facts_))) return;
    const std::string_view raw = piece_->text.substr(stray.begin, stray.end - stray.begin);
    if (HoldsMarkup(raw)) return;
    // A value valid in the list's own encoding whose other reading is a single character
    // (蟾ｦ, E5 B7 A6, is 左 in UTF-8; 4,287 such triples) may well be what the list
    // means: the doctor names it, the maintainer decides.
    const bool validOwn = reading_ ? FirstInvalidUtf8(raw) == std::string_view::npos
                                   : Cp932ToUtf8(raw).find("\xEF\xBF\xBD") == std::string::npos;
    if (validOwn && NonAsciiCharacters(raw, !reading_) < 2) return;
    if (const std::optional<std::string> converted = ConvertValue(raw, !reading_)) FixIt(d, stray.begin, stray.end, *converted);
  }
  const Element *value_ = nullptr;  // the element whose value is being checked
  // The value being checked, corrected by `fix` on its UTF-8 text.
  template <typename Fix>
  void FixWholeValue(Diagnostic *d, Fix &&fix) {
    FixValue(d, value_->valueBegin, value_->valueEnd, std::forward<Fix>(fix));
  }
  bool swapped_ = false;  // this entry's IM2CRC and IM1CRC are swapped, said once
  void CheckSwapped(const Entry &entry);
  // SAVETYPE, LOCATION, RELEASENUMBER as the one number they were meant to be.
  void FixNumber(Diagnostic *d, size_t e) {
    const char *name = kElementNames[e];
    FixWholeValue(d, [name](const std::string &text) { return MeantNumber(name, text).value_or(text); });
  }
};

void Linter::CheckEntry(const Entry &entry, const Piece &piece) {
  piece_ = &piece;
  labelKey_ = nullptr;
  crc_ = entry.keys.empty() ? kNoCrc : KeyLabel(piece.text, entry.keys.front());
  reading_ = facts_.Mismatch() ? facts_.BytesUtf8() : facts_.pluginUtf8;
  entry_ = &entry;
  viewed_ = false;
  claimKey_ = {};
  claimKeyLine_ = 0;
  if (!entry.keys.empty()) ClaimFor(piece.text, entry.keys.front());
  // Said of the entry as a whole: at its marker.
  if (entry.marked) Near(0, std::min<size_t>(6, piece.text.size()));
  else Near(std::string_view::npos, 0);
  if (!entry.marked) {
    // Key elements before any marker: the plug-in finds the key and then no entry.
    for (const InexactMarker &marker : entry.inexactMarkers) {
      FixMarker(Add(marker.line, Check::kMarkerInexact, Say(m::kMarkerInexactFirst, {Show(marker.text)})), marker);
    }
    for (const Key &key : entry.keys) {
      if (IndexedKey(key, piece.text.substr(key.begin, key.end - key.begin))) ++keyNumber_;
      if (Hidden(Check::kKeyBeforeMarker)) continue;
      crc_ = KeyLabel(piece.text, key);
      ClaimFor(piece.text, key);
      Near(key.begin, key.end);
      Add(key.line, Check::kKeyBeforeMarker,
          Say(m::kKeyBeforeMarker, {ShownCell(0, View().cells[0])}), RowClaims(true));
    }
    return;
  }
  lastMarker_ = entry.markerLine;
  ++markersSeen_;
  swallowed_ = cutShort_ && cutInComment_ && entry.markerInComment && entry.keys.empty();
  tailLine_ = 0;
  if (cutShort_) {
    const size_t close = EntryClosing(entry, piece.text);
    if (close != std::string_view::npos) tailLine_ = LineAt(piece.text, piece.line, close);
  }
  cutShort_ = cutInComment_ = false;
  // Markers and keys both come in the order of the text: one cursor finds each marker's
  // key, so that many markers among many keys cost no more than their number.
  size_t nextKey = 0;
  for (const InexactMarker &marker : entry.inexactMarkers) {
    // Labelled by the CRC that follows the marker: that is the game shown wrongly.
    const std::string own = crc_;
    const Key *shownWrongly = nullptr;
    while (nextKey < entry.keys.size() && entry.keys[nextKey].line < marker.line) ++nextKey;
    if (nextKey < entry.keys.size()) {
      const Key &key = entry.keys[nextKey];
      if (const std::string label = KeyLabel(piece.text, key); label != kNoCrc) crc_ = label;
      shownWrongly = &key;
    }
    std::vector<Claim> claims;
    if (shownWrongly != nullptr) {
      ClaimFor(piece.text, *shownWrongly);
      claims = RowClaims(false);
    }
    FixMarker(Add(marker.line, Check::kMarkerInexact,
                  shownWrongly != nullptr ? Say(m::kMarkerInexact, {Show(marker.text), Number(entry.markerLine), crc_})
                                          : Say(m::kMarkerInexactNoKey, {Show(marker.text), Number(entry.markerLine)}),
                  std::move(claims)),
              marker);
    crc_ = own;
    if (!entry.keys.empty()) ClaimFor(piece.text, entry.keys.front());
  }
  if (entry.markerInComment && !swallowed_ && !InUnclosedComment(entry.markerLine)) {
    Add(entry.markerLine, Check::kEntryInComment, Say(m::kEntryInComment));
  }
  CheckKeys(entry);
  CheckElements(entry);
}

void Linter::CheckKeys(const Entry &entry) {
  if (entry.keys.empty()) {
    if (!swallowed_) Add(entry.markerLine, Check::kKeyMissing, Say(m::kKeyMissing));
    return;
  }
  const std::string expected = Say(m::kKeyExpected);
  for (size_t k = 0; k < entry.keys.size(); ++k) {
    const Key &key = entry.keys[k];
    const std::string_view raw = piece_->text.substr(key.begin, key.end - key.begin);
    const size_t number = IndexedKey(key, raw) ? keyNumber_++ : 0;
    LabelBy(key);
    Near(key.begin, key.end);
    if (key.noOpening) {
      // What stands before the key's '>', back to its '<': "<ROMCR>", "<FOO>".
      const size_t lt = key.begin == 0 ? 0 : piece_->text.rfind('<', key.begin - 1);
      const size_t from = lt == std::string_view::npos || key.begin - lt > 40 ? key.begin - std::min<size_t>(key.begin, 40) : lt;
      Span(Add(key.line, Check::kKeyNoOpening, Say(m::kKeyNoOpening, {Quote(piece_->text.substr(from, key.begin - from))})),
           from, key.begin);
    }
    // After a marker the plug-in does not see, a second key is that one mistake again;
    // a key cut short by a '<' and found again by its closing tag is one key.
    const bool resumed = key.noOpening && k > 0 && !entry.keys[k - 1].closed;
    if (k > 0 && !resumed && !AfterInexactMarker(entry, key.line) && !Hidden(Check::kKeySecond)) {
      ClaimFor(piece_->text, key);
      Add(key.line, Check::kKeySecond, Say(m::kKeySecond, {Number(entry.markerLine)}), RowClaims(false));
      ClaimFor(piece_->text, entry.keys.front());
    }
    if (key.inComment && !entry.markerInComment && !InUnclosedComment(key.line)) {
      Add(key.line, Check::kEntryInComment, Say(m::kEntryInComment));
    }
    if (!key.closed) {
      if (!key.inComment) {
        Diagnostic *d = Hidden(Check::kKeyUnclosed)
                            ? Proxy(Check::kKeyUnclosed)
                            : Add(key.line, Check::kKeyUnclosed, Say(m::kKeyUnclosed, {Quote(raw)}) + expected);
        FixClosing(d, key.begin, "ROMCRC", "ROMCRC");
      }
      continue;
    }
    if (raw.empty()) {
      Add(key.line, Check::kKeyEmpty, Say(m::kKeyEmpty) + expected);
      continue;
    }
    if (std::any_of(raw.begin(), raw.end(), IsXmlSpace) || HoldsPastedSpace(raw, reading_, true)) {
      // A space that does not look like one (a full-width or no-break space) is named, with
      // where it stands: the maintainer cannot see it.
      std::string said = Say(m::kKeySpace, {Quote(raw)});
      if (std::none_of(raw.begin(), raw.end(), IsXmlSpace)) {
        const size_t at = static_cast<size_t>(
            std::find_if(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) - raw.begin());
        size_t length = 1;
        const char32_t cp = at < raw.size() ? KeyCharacterAt(raw, at, &length) : 0;
        if (cp != 0 && InvisibleName(cp)) {
          said = Say(m::kKeySpaceNamed, {Quote(raw), DescribeCharacter(cp, PlaceIn(raw.size(), at, length), "")});
        }
      }
      FixKey(Add(key.line, Check::kKeySpace, said + expected), key);
      continue;
    }
    const auto bad = std::find_if(raw.begin(), raw.end(), [](char c) { return !IsHex(c); });
    if (bad != raw.end()) {
      size_t length = 1;
      const size_t at = static_cast<size_t>(bad - raw.begin());
      // A space or mark that does not show is named, with where it stands.
      const char32_t cp = KeyCharacterAt(raw, at, &length);
      FixKey(Add(key.line, Check::kKeyNotHex,
                 (InvisibleName(cp) ? Say(m::kKeyNotHexInvisible, {Quote(raw), DescribeCharacter(cp, PlaceIn(raw.size(), at, length), "")})
                                    : Say(m::kKeyNotHex, {Quote(raw), Show(raw.substr(at, length))})) +
                     expected),
             key);
      continue;
    }
    const std::optional<uint64_t> index = CrcIndex::KeyOf(raw);
    if (!index) {
      Add(key.line, Check::kKeyTooLong, Say(m::kKeyTooLong, {Quote(raw), Number(raw.size())}));
      continue;
    }
    const std::optional<CrcHolder> first = facts_.crcs.First(*index);
    if (first && !facts_.crcs.IsFirstHolder(number)) {
      Add(key.line, Check::kCrcDuplicate,
          Say(m::kCrcDuplicate, {Show(raw), Number(first->line), first->inComment ? Say(m::kInComment) : ""}));
      continue;
    }
    if (const std::optional<CrcHolder> padded = facts_.crcs.FirstPadded(*index)) {
      const std::string paddedText = std::string(8 - raw.size(), '0') + std::string(raw);
      Add(key.line, Check::kCrcShadowed,
          Say(m::kCrcShadowed, {Show(raw), paddedText, Number(padded->line),
                                padded->inComment ? Say(m::kInComment) : ""}));
    }
  }
  labelKey_ = nullptr;
  crc_ = KeyLabel(piece_->text, entry.keys.front());
  Near(0, std::min<size_t>(6, piece_->text.size()));
}

// A sale date in IM2CRC and a price in IM1CRC: one mistake, named once, rather than a
// date in the wrong form and a price that reads as a date.
void Linter::CheckSwapped(const Entry &entry) {
  swapped_ = false;
  const Element &price = entry.elements[kIm2Crc], &date = entry.elements[kIm1Crc];
  if (!price.found || !price.closed || !date.found || !date.closed) return;
  auto rawOf = [&](const Element &element) {
    return piece_->text.substr(element.valueBegin, element.valueEnd - element.valueBegin);
  };
  // Most prices hold no 年 in either encoding: no need to convert them.
  const std::string_view priceRaw = rawOf(price);
  if (priceRaw.find("\xE5\xB9\xB4") == std::string_view::npos && priceRaw.find("\x94\x4E") == std::string_view::npos) {
    return;
  }
  const std::string priceValue = DeliveredValue(rawOf(price), reading_), dateValue = DeliveredValue(rawOf(date), reading_);
  if (!ParseDate(Trim(columns::ScratchCut(priceValue))) || ParseDate(Trim(columns::ScratchCut(dateValue)))) return;
  const std::string_view dateAsPrice = Trim(dateValue);
  if (dateAsPrice.empty() || !IsDigit(dateAsPrice.front())) return;
  swapped_ = true;
  const Element &first = price.openLine <= date.openLine ? price : date;
  Near(first.valueBegin, first.valueEnd);
  const Cell &priceCell = View().cells[kIm2Crc], &dateCell = View().cells[kIm1Crc];
  Add(std::min(price.openLine, date.openLine), Check::kValuesSwapped,
      Say(m::kValuesSwapped, {Quote(rawOf(price)), ShownCell(kIm2Crc, priceCell), Quote(rawOf(date)),
                              ShownCell(kIm1Crc, dateCell)}),
      {Claim{kIm2Crc, priceCell, true}, Claim{kIm1Crc, dateCell, true}});
}

void Linter::CheckElements(const Entry &entry) {
  CheckSwapped(entry);
  std::string missing, columns;
  std::vector<Claim> missingClaims;
  const std::string separator = Say(m::kListSeparator);
  for (size_t e = 0; e < kElements; ++e) {
    const Element &element = entry.elements[e];
    const char *name = kElementNames[e];
    std::string_view written;  // a misspelt name in place of this element's
    Near(0, std::min<size_t>(6, piece_->text.size()));
    if (!element.found) {
      const Cell &cell = View().cells[e];
      // The tag as written ("<TITLE />", "<TITLE >"), unless an attribute makes it long.
      const std::string_view odd = piece_->text.substr(element.oddTagBegin, element.oddTagEnd - element.oddTagBegin);
      const std::string tag = odd.size() <= 40 ? Show(odd) : "<" + std::string(name) + " \xE2\x80\xA6>";
      if (element.selfClosingLine != 0) {
        Diagnostic *d = Add(element.selfClosingLine, Check::kElementSelfClosing,
                            Say(m::kElementSelfClosing, {name, Column(e), ShownCell(e, cell), tag}), Claims(e, cell));
        const size_t at = element.selfClosingAt, end = TagEnd(piece_->text, at);
        Span(d, at, end == std::string_view::npos ? at + 1 : end);
        if (!Commented(at) && end != std::string_view::npos) {
          const std::string written(piece_->text.substr(at + 1, std::strlen(name)));
          FixIt(d, at, end, "<" + written + "></" + written + ">");
        }
      } else if (element.attributedLine != 0) {
        // "<TITLE >" has no attribute, only a space before its '>': said so, fixed alike.
        Diagnostic *d = Add(element.attributedLine, Check::kElementAttributes,
                            element.oddTagSpaceOnly
                                ? Say(m::kElementSpaced, {name, Column(e), ShownCell(e, cell), tag})
                                : Say(m::kElementAttributes, {name, Column(e), ShownCell(e, cell)}),
                            Claims(e, cell));
        // The attributes dropped, read to the tag's own '>' (a quoted '>' is the value's).
        const size_t at = element.attributedAt, end = TagEnd(piece_->text, at);
        Span(d, at, end == std::string_view::npos ? at + 1 : end);
        if (d != nullptr && !Commented(at) && end != std::string_view::npos) {
          const std::string written(piece_->text.substr(at + 1, std::strlen(name)));
          FixIt(d, at, end, "<" + written + ">");
          FixClosing(d, end, name, written);
        }
      } else if (const size_t at = FindMisspeltTag(piece_->text, entry.marked ? 6 : 0, name, &written);
                 at != std::string_view::npos) {
        Diagnostic *d = Add(LineAt(piece_->text, piece_->line, at), Check::kElementMisspelt,
                            Say(m::kElementMisspelt, {Show(written), name, Column(e), ShownCell(e, cell)}),
                            Claims(e, cell));
        const size_t nameEnd = at + 1 + written.size();
        Span(d, at, std::min(piece_->text.size(), nameEnd + 1));
        if (d != nullptr && !Commented(at) && nameEnd < piece_->text.size() && piece_->text[nameEnd] == '>') {
          const std::optional<MeantClosing> close = FindMeantClosing(piece_->text, nameEnd + 1, name, written);
          if (close) {
            FixIt(d, at + 1, nameEnd, InCaseOf(written, name));
            FixClosing(d, nameEnd + 1, name, written);
          }
        }
      } else {
        missing += (missing.empty() ? "" : separator) + name;
        columns += (columns.empty() ? "" : separator) + Column(e);
        missingClaims.push_back({e, cell, true});
      }
      continue;
    }
    if (!element.closed) {
      const Cell &cell = View().cells[e];
      Diagnostic *d = Add(element.openLine, Check::kElementUnclosed,
                          Say(m::kElementUnclosed, {name, Column(e), ShownCell(e, cell)}), Claims(e, cell));
      Span(d, element.valueBegin - 2 - std::strlen(name), element.valueBegin);
      if (d != nullptr) {
        const std::string_view written = piece_->text.substr(element.valueBegin - 1 - std::strlen(name), std::strlen(name));
        FixClosing(d, element.valueBegin, name, written);
      }
      continue;
    }
    if (element.repeatLine != 0 && !entry.markerInComment && !AfterInexactMarker(entry, element.repeatLine) &&
        !AfterSecondKey(entry, element.repeatLine) && (tailLine_ == 0 || element.repeatLine < tailLine_)) {
      Span(Add(element.repeatLine, Check::kElementRepeated, Say(m::kElementRepeated, {name, Number(element.openLine)})),
           element.repeatAt, element.repeatAt + 2 + std::strlen(name));
    }
    CheckValue(e, element);
  }
  SayStrays();
  // Only in a list that closes its entries: one that never writes </GAME> is read the
  // same by the plug-in, and a missing element there is just missing.
  if (!missing.empty() && !swallowed_ && EntryClosing(entry, piece_->text) == std::string_view::npos &&
      markersSeen_ < facts_.markers && facts_.closedEntries * 2 > facts_.markers) {
    // The entry never closed before the next <GAME> began: that marker, nested or
    // inside a comment, cut it short, and what it misses comes after it.
    const size_t next = LineAt(piece_->text, piece_->line, piece_->text.size());
    const bool inComment = !entry.comments.empty() && entry.comments.back().end == piece_->text.size();
    Near(std::string_view::npos, 0);  // at the next marker, in the next piece: its line only
    const std::string shown = ShownCell(missingClaims.front().column, missingClaims.front().cell);
    Add(next, Check::kEntryNested,
        Say(inComment ? m::kEntryNestedComment : m::kEntryNested,
            {"", Number(entry.markerLine), missing, columns, shown}),
        std::move(missingClaims));
    cutShort_ = true;
    cutInComment_ = inComment;
    return;
  }
  // An entry commented out is to be deleted (entry-in-comment says so): what it lacks,
  // or holds twice because the entry before was cut there, is moot.
  Near(0, std::min<size_t>(6, piece_->text.size()));
  if (!missing.empty() && !swallowed_ && !entry.markerInComment) {
    const std::string shown = ShownCell(missingClaims.front().column, missingClaims.front().cell);
    Add(entry.markerLine, Check::kElementMissing, Say(m::kElementsMissing, {missing, columns, shown}),
        std::move(missingClaims));
  }
}

bool Linter::CheckEncoding(size_t e, std::string_view raw, size_t valueLine, const Cell &cell) {
  const char *name = kElementNames[e];
  // A value is in the other encoding only when that alone makes sense of it: half-width
  // katakana or the ED/EE kanji that happen to be valid UTF-8 are the list's own.
  const bool own = reading_;  // the encoding the list is in (or read in, when that agrees)
  if (!InOtherEncoding(raw, own)) return false;
  const bool valueUtf8 = !own;
  const size_t bad = FirstInvalidUtf8(raw);
  size_t at = bad;
  if (at == std::string_view::npos) {
    at = 0;
    while (at < raw.size() && static_cast<unsigned char>(raw[at]) < 0x80) ++at;
  }
  const size_t line = LineAt(raw, valueLine, at);
  const std::string bytes = valueUtf8 ? "" : HexBytes(raw.substr(at, 4));
  // What the host shows, from the value's cell: a garbled text, or for a sale date
  // NoValue more often than not.
  const std::string shows = HostShows(e, cell);
  const Message *message = nullptr;
  if (facts_.Mismatch()) {
    // The list as a whole is read in the wrong encoding: that was said once at the top,
    // and the values it garbles are counted there, not named one by one. A value in the
    // other encoding than the rest is named here: it breaks once the list is fixed.
    message = valueUtf8 ? &m::kStrayUtf8InCp932 : &m::kStrayCp932InUtf8;
  } else {
    message = valueUtf8 ? &m::kStrayUtf8 : PlausibleCp932(raw) ? &m::kStrayCp932 : &m::kStrayNotUtf8;
  }
  strays_.push_back({line, e, value_->valueBegin, value_->valueEnd, value_->valueBegin + at, Say(*message, {name, QuoteValue(raw, valueUtf8), bytes, shows}),
                     Say(m::kStrayItem, {name, QuoteValue(raw, valueUtf8), shows}), cell});
  straysUtf8_ = valueUtf8;
  return true;
}

void Linter::SayStrays() {
  // Entries brought by a pasted half list in the other encoding: said once, at its declaration.
  if (PastedStrays() > 0 && facts_.pasted.After(piece_->offset)) {
    strays_.clear();
    return;
  }
  if (strays_.size() == 1) {
    Near(strays_[0].at, strays_[0].end);
    FixStray(Add(strays_[0].line, Check::kEncodingStray, strays_[0].alone, Claims(strays_[0].column, strays_[0].cell)),
             strays_[0]);
  } else if (strays_.size() > 1) {
    std::string items;
    std::vector<Claim> claims;
    for (const Stray &stray : strays_) {
      items += (items.empty() ? "" : Say(m::kListSeparator)) + stray.item;
      claims.push_back({stray.column, stray.cell, true});
    }
    const std::string theirs = Say(straysUtf8_ ? m::kUtf8Name : m::kCp932Name);
    const std::string ours = Say(straysUtf8_ ? m::kCp932Name : m::kUtf8Name);
    Near(strays_.front().at, strays_.back().end);
    Diagnostic *d = Add(strays_.front().line, Check::kEncodingStray,
        Say(facts_.Mismatch() ? m::kStrayEntryOnceFixed : m::kStrayEntry, {Number(strays_.size()), theirs, items, ours}),
        std::move(claims));
    for (const Stray &stray : strays_) FixStray(d, stray);
  }
  strays_.clear();
}

void Linter::CheckCharacters(size_t e, std::string_view raw, size_t valueLine, const Cell &cell) {
  const char *name = kElementNames[e];
  // Only a character code page 932 lacks, or has only a look-alike for, changes on the
  // way; every one of them is named.
  std::string missing, approximated;
  constexpr size_t kNamedCharacters = 32;
  std::vector<char32_t> namedMissing, namedApproximated;
  bool visibleMissing = false, spaceInside = false;
  std::string better;  // a form to write instead of a look-alike
  size_t firstAt = std::string_view::npos;
  for (size_t i = 0; i < raw.size();) {
    if (static_cast<unsigned char>(raw[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    const char32_t cp = CodePointAt(raw, i, &length);
    if (cp >= 0x10000 || !platform::Cp932RoundTrips(static_cast<char16_t>(cp))) {
      const std::string_view character = raw.substr(i, length);
      const std::string becomes = platform::Utf8ToCp932Portable(character);
      const bool lacked = becomes.find('?') != std::string::npos;
      std::string &list = lacked ? missing : approximated;
      // Each named once; past a few dozen the list says there are more, so that a value
      // of a million different characters costs no more than its length.
      std::vector<char32_t> &named = lacked ? namedMissing : namedApproximated;
      if (lacked && !InvisibleName(cp)) visibleMissing = true;
      if (lacked && IsWideSpace(cp) && PlaceIn(raw.size(), i, length) == Place::kInside) spaceInside = true;
      if (std::find(named.begin(), named.end(), cp) == named.end()) {
        if (named.size() < kNamedCharacters) {
          named.push_back(cp);
          // An invisible character by its name and place: quoted, it would print as a blank.
          std::string item = lacked && InvisibleName(cp) ? DescribeCharacter(cp, PlaceIn(raw.size(), i, length), "")
                                                         : Show(character) + " (" + CodePointName(cp) + ")";
          // A look-alike that is not what a Japanese list means: ¥ becomes "\", the full-width yen is kept.
          if (!lacked && cp == 0xA5 && better.empty()) better = "\xEF\xBF\xA5 (U+FFE5)";
          // Characters that Japanese text often holds in the form code page 932 lacks, and
          // the form it has: the wave dash and its kin as other systems map Shift_JIS.
          static constexpr std::pair<char32_t, const char *> kCounterparts[] = {
              {0x301C, "\xEF\xBD\x9E"}, {0x2212, "\xEF\xBC\x8D"}, {0x2016, "\xE2\x88\xA5"}, {0x2014, "\xE2\x80\x95"}};
          for (const auto &[from, to] : kCounterparts) {
            if (cp != from || !lacked) continue;
            size_t toLength = 0;
            item += " \xE2\x86\x92 " + std::string(to) + " (" + CodePointName(CodePointAt(to, 0, &toLength)) + ")";
          }
          if (!lacked) {
            // Which character it becomes, to write instead: 〜 (U+301C) is shown as ～ (U+FF5E).
            const std::string shown = Cp932ToUtf8(becomes);
            size_t shownLength = 0;
            const char32_t shownCp = shown.empty() ? 0 : CodePointAt(shown, 0, &shownLength);
            item += " \xE2\x86\x92 " + ShowText(shown, true) + (shownCp >= 0x80 ? " (" + CodePointName(shownCp) + ")" : "");
          }
          list += (list.empty() ? "" : lacked && !visibleMissing ? Say(m::kListSeparator) : " ") + item;
        } else if (named.size() == kNamedCharacters) {
          named.push_back(0);  // the mark that "…" was added
          list += " \xE2\x80\xA6";
        }
      }
      if (firstAt == std::string_view::npos) firstAt = i;
    }
    i += length;
  }
  if (firstAt == std::string_view::npos) return;
  const size_t line = LineAt(raw, valueLine, firstAt);
  const std::string shows = HostShows(e, cell);
  Near(value_->valueBegin + firstAt, value_->valueEnd);
  if (!missing.empty()) {
    const std::string note = missing.find("\xE2\x86\x92") != std::string::npos ? Say(m::kArrowNote) : "";
    if (!visibleMissing) {
      const std::string advice = Say(spaceInside ? m::kWriteAnOrdinarySpace
                                                 : namedMissing.size() > 1 ? m::kDeleteThem : m::kDeleteIt);
      FixWholeValue(Add(line, Check::kCp932Missing,
                        Say(m::kCp932MissingInvisible, {name, Quote(raw), missing, shows, advice}), Claims(e, cell)),
                    [](std::string text) { return UseLookAlikes(std::move(text)); });
    } else {
      FixWholeValue(Add(line, Check::kCp932Missing, Say(m::kCp932Missing, {name, Quote(raw), missing, shows}) + note,
                        Claims(e, cell)),
                    [](std::string text) { return UseLookAlikes(std::move(text)); });
    }
  }
  if (!approximated.empty()) {
    FixWholeValue(Add(line, Check::kCp932Approximated,
                      better.empty() ? Say(m::kCp932Approximated, {name, Quote(raw), approximated, shows})
                                     : Say(m::kCp932ApproximatedWrite, {name, Quote(raw), approximated, shows, better}),
                      Claims(e, cell)),
                  [](std::string text) { return UseLookAlikes(std::move(text)); });
  }
}

void Linter::CheckDate(std::string_view raw, const std::string &delivered, const Cell &cell, size_t line) {
  const char *name = kElementNames[kIm1Crc];
  const std::optional<WrittenDate> date = ParseDate(Trim(columns::ScratchCut(delivered)));
  if (date) {
    const std::string meant = Canonical(*date);
    if (cell.result < 0 || cell.text != meant) {
      Add(line, Check::kDateForm, Say(m::kDateShownWrong, {name, Quote(raw), ShownCell(kIm1Crc, cell), meant}),
          Claims(kIm1Crc, cell));
    } else if (!OnTheCalendar(*date)) {
      Add(line, Check::kDateImpossible, Say(m::kDateImpossible, {name, Quote(raw), ShownCell(kIm1Crc, cell)}),
          Claims(kIm1Crc, cell));
    }
    return;
  }
  const std::string shows = Say(cell.result >= 0 ? m::kShowsDate : m::kShowsNoDate, {ShownCell(kIm1Crc, cell)});
  DateFixes fixes;
  const std::optional<std::string> meant =
      SuggestDate(Cp932ToUtf8(columns::ScratchCut(delivered)), &fixes);
  if (!meant) {
    Add(line, Check::kDateForm, Say(m::kDateForm, {name, Quote(raw), shows}), Claims(kIm1Crc, cell));
    return;
  }
  std::string hints;
  for (const auto &[made, hint] : {std::pair{fixes.era, &m::kHintEra}, std::pair{fixes.fullWidth, &m::kHintDigits},
                                   std::pair{fixes.weekday, &m::kHintWeekday}}) {
    if (made) hints += (hints.empty() ? "" : Say(m::kListSeparator)) + Say(*hint);
  }
  // A full-width space or a mark that does not show, at either end, is what to remove.
  const std::string edges = InvisibleEdges(Cp932ToUtf8(columns::ScratchCut(delivered)), Say(m::kListSeparator));
  if (!edges.empty()) hints += (hints.empty() ? "" : Say(m::kListSeparator)) + Say(m::kHintSpace, {edges});
  if (!hints.empty()) hints = Say(m::kDateHints, {hints});
  const std::string written = *meant;
  FixWholeValue(Add(line, Check::kDateForm,
                    Say(m::kDateFormSuggest, {name, Quote(raw), shows, Say(m::kShownText, {*meant}), hints}),
                    Claims(kIm1Crc, cell)),
                [&written](const std::string &) { return written; });
}

void Linter::CheckNumbers(size_t e, std::string_view raw, const std::string &delivered, const Cell &cell,
                          size_t line) {
  const char *name = kElementNames[e];
  const std::string_view cut = columns::ScratchCut(delivered);
  const columns::LeadingNumber number = columns::ReadLeadingNumber(cut);
  std::string_view trailing;
  if (number.digits) trailing = Trim(cut.substr(number.end));
  const std::string value = std::to_string(number.value);
  if (e == kLocation) {
    const std::string shows = Say(cell.result >= 0 ? m::kShowsCountry : m::kShowsNoCountry, {ShownCell(e, cell)});
    if (raw.empty()) {
      Add(line, Check::kCountryCode, Say(m::kCountryEmpty, {name, Quote(raw), value, shows}), Claims(e, cell));
    } else if (!number.digits && FullWidthDigitsAsAscii(cut)) {
      FixNumber(Add(line, Check::kCountryCode,
                    Say(m::kCountryFullWidth, {name, Quote(raw), ShowText(Cp932ToUtf8(*FullWidthDigitsAsAscii(cut)), true), shows}),
                    Claims(e, cell)),
                e);
    } else if (!number.digits) {
      FixNumber(Add(line, Check::kCountryCode, Say(m::kCountryNotNumber, {name, Quote(raw), value, shows}), Claims(e, cell)), e);
    } else if (cell.result < 0) {
      Add(line, Check::kCountryCode, Say(m::kCountryOutside, {name, Quote(raw), value, shows}), Claims(e, cell));
    } else if (!trailing.empty()) {
      FixNumber(Add(line, Check::kCountryTrailing,
          Say(m::kCountryTrailing, {name, Quote(raw), value, ShownCell(e, cell), ShowText(Cp932ToUtf8(trailing), true)}),
          Claims(e, cell)), e);
    }
    return;
  }
  if (raw.empty()) return;  // NoValue: an empty cell, as the list says
  if (e == kSaveType) {
    if (!number.digits && FullWidthDigitsAsAscii(cut)) {
      FixNumber(Add(line, Check::kYearRange,
                    Say(m::kReleaseNumberFullWidth, {name, Quote(raw), ShowText(Cp932ToUtf8(*FullWidthDigitsAsAscii(cut)), true),
                                                     HostShows(e, cell)}),
                    Claims(e, cell)),
                e);
    } else if (!number.digits) {
      FixNumber(Add(line, Check::kYearRange, Say(m::kYearNotNumber, {name, Quote(raw), "", HostShows(e, cell)}), Claims(e, cell)), e);
    } else if (cell.result < 0) {
      Add(line, Check::kYearRange, Say(m::kYearOutside, {name, Quote(raw), value, HostShows(e, cell)}),
          Claims(e, cell));
    } else if (!trailing.empty()) {
      FixNumber(Add(line, Check::kYearTrailing,
          Say(m::kYearTrailing, {name, Quote(raw), ShownCell(e, cell), "", ShowText(Cp932ToUtf8(trailing), true)}),
          Claims(e, cell)), e);
    }
    return;
  }
  // RELEASENUMBER
  const auto fullWidthDigit = [](std::string_view c) {
    return c.size() >= 2 && c[0] == '\x82' && static_cast<unsigned char>(c[1]) >= 0x4F &&
           static_cast<unsigned char>(c[1]) <= 0x58;
  };
  if (cell.result == QUORVEL_BAD_VALUE && fullWidthDigit(cut)) {
    // What was meant is plain: the same digits in ASCII.
    std::string ascii;
    for (size_t i = 0; i < cut.size();) {
      const size_t length = Cp932CharLength(cut, i);
      const std::string_view c = cut.substr(i, length);
      ascii += fullWidthDigit(c) ? std::string(1, static_cast<char>('0' + (static_cast<unsigned char>(c[1]) - 0x4F)))
                                 : std::string(c);
      i += length;
    }
    FixNumber(Add(line, Check::kReleaseNumberStart,
        Say(m::kReleaseNumberFullWidth, {name, Quote(raw), ShowText(Cp932ToUtf8(ascii), true), HostShows(e, cell)}),
        Claims(e, cell)), e);
  } else if (cell.result == QUORVEL_BAD_VALUE && IsXmlSpace(cut.front())) {
    // White space before the number: the number alone, as the message says.
    FixWholeValue(Add(line, Check::kReleaseNumberStart,
                      Say(m::kReleaseNumberSpace, {name, Quote(raw), ShowText(Cp932ToUtf8(Trim(cut)), true), HostShows(e, cell)}),
                      Claims(e, cell)),
                  [](const std::string &text) { return std::string(Trim(text)); });
  } else if (cell.result == QUORVEL_BAD_VALUE) {
    FixNumber(Add(line, Check::kReleaseNumberStart,
                  Say(m::kReleaseNumberStart, {name, Quote(raw),
                                               ShowText(Cp932ToUtf8(cut.substr(0, Cp932CharLength(cut, 0))), true),
                                               HostShows(e, cell)}),
                  Claims(e, cell)),
              e);
  }
}

void Linter::CheckValue(size_t e, const Element &element) {
  const char *name = kElementNames[e];
  const std::string_view raw = piece_->text.substr(element.valueBegin, element.valueEnd - element.valueBegin);
  const size_t valueLine = element.openLine;  // a tag holds no line break
  value_ = &element;
  Near(element.valueBegin, element.valueEnd);
  // A diagnostic about a part of the value: its span from there, to the value's end.
  auto at = [&](Diagnostic *d, size_t offset) { Span(d, element.valueBegin + offset, element.valueEnd); return d; };
  auto lineAt = [&](size_t offset) { return LineAt(raw, valueLine, offset); };

  // Where the whole list is read in the wrong encoding, that was said once at the top;
  // the values are then judged as they are meant, so that other mistakes still show and
  // the garbling is not reported once per value.
  const bool utf8 = reading_;
  // The first three columns' checks read only the ends of the handed-over value and
  // whether it holds a line break. For a value of megabytes (most of a hostile list) a
  // stand-in with the same ends and breaks is handed over instead of a copy of it all: CR
  // and LF pass the conversion and the entities unchanged and neither makes one, and the
  // ends come out of the value's first and last bytes alone.
  // The other columns see only the start of the value (kScratchSourceBytes); the price
  // shows whole, and only a value that may be a number needs all of it converted.
  const bool numberLike = raw.size() <= kLongValue || MayBeNumber(raw, utf8);
  const std::string delivered = DeliveredForChecks(e, raw, utf8);
  // What the host shows for this column: every claim below quotes it (for a value of
  // megabytes, from its stand-in, whose start is all that a message quotes).
  const Cell cell = ViewCell(e, delivered);
  if (!lookup::IsAscii(raw)) {
    const bool stray = CheckEncoding(e, raw, valueLine, cell);
    if (!stray && utf8 && FirstInvalidUtf8(raw) == std::string_view::npos) CheckCharacters(e, raw, valueLine, cell);
  }
  const size_t cdata = raw.find("<![CDATA[");
  if (cdata != std::string_view::npos) {
    FixWholeValue(at(Add(lineAt(cdata), Check::kValueCdata, Say(m::kCdata, {name, Quote(raw), HostShows(e, cell)}), Claims(e, cell)), cdata),
                  [](std::string text) { return UnwrapCdata(std::move(text)); });
  } else {
    std::string_view written;
    size_t amp = FirstUnknownEntity(raw, &written);
    // A bare "&" shows as meant; "&eacute;" or "&#233;" shows as written, never as meant.
    if (amp != std::string_view::npos) {
      // A reference whose character is known: write that character, never "&amp;".
      const std::optional<Reference> reference = ReferencedCharacter(written);
      std::string meant;
      if (reference) {
        const std::optional<std::string> invisible = InvisibleName(reference->cp);
        std::string character;
        AppendUtf8(character, reference->cp);
        meant = invisible ? *invisible : Say(m::kVisibleCharacter, {ShowText(character, true)});
      }
      const Message &message = !reference ? m::kEntityUnknown : reference->numeric ? m::kCharReference : m::kHtmlEntity;
      FixReferences(at(Add(lineAt(amp), Check::kEntityUnknown,
                           Say(message, {name, Quote(raw), Show(written), HostShows(e, cell), meant}), Claims(e, cell)),
                       amp),
                    raw);
    } else if (size_t length = 0; (amp = UnterminatedEntity(raw, &length)) != std::string_view::npos) {
      const std::string_view entity = raw.substr(amp, length);
      Diagnostic *d = at(Add(lineAt(amp), Check::kEntityUnknown,
          Say(m::kEntityUnterminated, {name, Quote(raw), Show(entity), HostShows(e, cell), Show(entity) + ";"}),
          Claims(e, cell)), amp);
      // Every one in the value completed with its ';'.
      for (size_t at = amp; at != std::string_view::npos;) {
        FixIt(d, element.valueBegin + at + length, element.valueBegin + at + length, ";");
        const size_t from = at + length;
        at = UnterminatedEntity(raw.substr(from), &length);
        if (at != std::string_view::npos) at += from;
      }
    }
  }
  const size_t comment = raw.find("<!--");
  if (comment != std::string_view::npos) {
    Diagnostic *d = at(Add(lineAt(comment), Check::kValueComment, Say(m::kValueComment, {name, Quote(raw), HostShows(e, cell)}),
                           Claims(e, cell)), comment);
    if (cdata == std::string_view::npos) MoveComments(d, e);
  }
  size_t doubleLength = 0;
  const size_t twice = DoubleEscape(raw, &doubleLength);
  if (twice != std::string_view::npos) {
    const std::string_view fragment = raw.substr(twice, doubleLength);
    Diagnostic *d = at(Add(lineAt(twice), Check::kEntityDouble,
                           Say(m::kEntityDouble, {name, Quote(raw), Show(fragment), HostShows(e, cell)}), Claims(e, cell)),
                       twice);
    // Every one in the value escaped once.
    for (size_t at = twice; at != std::string_view::npos;) {
      const std::string_view escaped = raw.substr(at, doubleLength);
      FixIt(d, element.valueBegin + at, element.valueBegin + at + doubleLength, RepairEntities(std::string(escaped)));
      const size_t from = at + doubleLength;
      at = DoubleEscape(raw.substr(from), &doubleLength);
      if (at != std::string_view::npos) at += from;
    }
  }
  if (e <= kIm2Crc && !delivered.empty() &&
      (IsXmlSpace(delivered.front()) || IsXmlSpace(delivered.back()) ||
       delivered.find_first_of(e == kIm2Crc ? "\r\n" : "\r\n\t") != std::string::npos ||
       IdeographicSpaceAround(delivered) || (raw.size() <= kLongValue && HoldsPastedSpace(raw, utf8, false)))) {
    FixWholeValue(Add(element.openLine, Check::kValueWhitespace, Say(m::kWhitespace, {name, Quote(raw), Column(e)}),
                      {Claim{e, cell, false}}),
                  [](std::string text) { return TrimAndJoin(std::move(text)); });
  }
  if (e == kIm2Crc && numberLike && FullWidthNumber(delivered)) {
    const Cell numeric = ViewNumericPrice(delivered);
    FixWholeValue(Add(element.openLine, Check::kPriceNotNumeric,
                      Say(m::kPriceNotNumeric, {name, Quote(raw), ShownCell(kNumericPriceColumn, numeric)}),
                      Claims(kNumericPriceColumn, numeric)),
                  [](const std::string &text) { return MeantPrice(text).value_or(text); });
  } else if (e == kIm2Crc && numberLike && SpacedNumber(delivered) && !IsXmlSpace(delivered.front()) && !IsXmlSpace(delivered.back())) {
    const Cell numeric = ViewNumericPrice(delivered);
    Add(element.openLine, Check::kPriceNotNumeric,
        Say(m::kPriceSpaced, {name, Quote(raw), ShownCell(kNumericPriceColumn, numeric)}),
        Claims(kNumericPriceColumn, numeric));
  }
  // Messages about the value as a whole point at its opening tag. A value in the other
  // encoding was named for that: its garbled date or number is the same mistake.
  if (!strays_.empty() && strays_.back().column == e) return;
  if (e == kIm1Crc && swapped_) return;
  if (e == kIm1Crc && !raw.empty()) CheckDate(raw, delivered, cell, element.openLine);
  if (e == kLocation || e == kReleaseNumber || e == kSaveType) CheckNumbers(e, raw, delivered, cell, element.openLine);
}

// The "UTF-8" that decides, and what surrounds it.
ListFacts::Why WhereIs(const Entry &entry, const Piece &piece, size_t at) {
  for (const Range &range : entry.comments) {
    if (at >= range.begin && at < range.end) return ListFacts::Why::kComment;
  }
  for (const Element &element : entry.elements) {
    if (element.found && at >= element.valueBegin && at < element.valueEnd) return ListFacts::Why::kValue;
  }
  if (!piece.marked) {
    const size_t xml = piece.text.find("<?xml");
    const size_t end = piece.text.find("?>");
    if (xml != std::string_view::npos && xml < at && (end == std::string_view::npos || at < end) &&
        Trim(piece.text.substr(0, xml)).find_first_not_of("\xEF\xBB\xBF") == std::string_view::npos) {
      return ListFacts::Why::kDeclaration;
    }
  }
  return ListFacts::Why::kElsewhere;
}

// The declaration, where the list begins with one (after a byte-order mark and white
// space), and the encoding it names.
void ReadDeclaration(const Piece &piece, ListFacts *facts) {
  const std::string_view text = piece.text;
  size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (at < text.size() && IsXmlSpace(text[at])) ++at;
  if (text.substr(at, 5) != "<?xml") return;
  const size_t end = text.find("?>", at);
  if (end == std::string_view::npos || end - at > 200) return;
  const std::string_view declaration = text.substr(at, end + 2 - at);
  facts->declarationLine = LineAt(text, piece.line, at);
  facts->declaration = ShowText(declaration, FirstInvalidUtf8(declaration) == std::string_view::npos);
  const size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return;
  size_t i = name + 8;
  while (i < declaration.size() && (IsXmlSpace(declaration[i]) || declaration[i] == '=')) ++i;
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return;
  const size_t close = declaration.find(declaration[i], i + 1);
  if (close == std::string_view::npos) return;
  facts->declaredEncoding = ShowText(declaration.substr(i + 1, close - i - 1), true);
}

bool AllBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsXmlSpace); }

}  // namespace

MemorySource::MemorySource(std::string_view bytes) : bytes_(bytes) {
  const size_t nul = bytes.find('\0');
  text_ = bytes.substr(0, nul);
  nul_ = nul != std::string_view::npos;
  if (nul_) nulLine_ = 1 + CountLineBreaks(text_);
}

bool MemorySource::Rewind(std::string *) {
  at_ = 0;
  line_ = 1;
  first_ = true;
  return true;
}

bool MemorySource::Next(Piece *piece, std::string *) {
  if (!first_ && at_ >= text_.size()) return false;
  const auto isMarker = [&](size_t i) { return i < text_.size() && text_[i] == '<' && IsMarkerAt(text_, i); };
  size_t end = at_ + (first_ ? 0 : 1);
  while (end < text_.size() && !isMarker(end)) ++end;
  end = std::min(end, text_.size());
  piece->text = text_.substr(at_, end - at_);
  piece->offset = at_;
  piece->line = line_;
  piece->marked = !first_ && isMarker(at_);  // the text before the first marker has none
  first_ = false;
  line_ += CountLineBreaks(piece->text);
  at_ = end;
  return true;
}

bool GatherFacts(PieceSource &source, ListFacts *facts, std::string *error) {
  error->clear();  // a source says why it stopped through it
  Piece piece;
  bool inComment = false;
  // The plug-in reads "UTF-8" before the first "?>", or anywhere in a text without one.
  std::optional<uint64_t> nameAt, declarationEnd;
  UnclosedComment unclosed;
  while (source.Next(&piece, error)) {
    const bool commentBefore = inComment;
    const Entry entry = ReadEntry(piece, &inComment);
    unclosed.Follow(entry, piece, commentBefore, inComment);
    facts->pasted.Find(piece);
    const bool pasted = entry.marked && facts->pasted.After(piece.offset);
    bool utf8Value = false, cp932Value = false;
    if (piece.offset == 0) {
      facts->bom = piece.text.substr(0, 3) == "\xEF\xBB\xBF";
      ReadDeclaration(piece, facts);
    }
    if (!AllBlank(piece.text)) facts->blank = false;
    if (!nameAt) {
      const size_t name = FindUtf8Name(piece.text);
      if (name != std::string_view::npos) {
        nameAt = piece.offset + name;
        facts->utf8NameLine = LineAt(piece.text, piece.line, name);
        facts->why = WhereIs(entry, piece, name);
      }
    }
    if (!declarationEnd) {
      const size_t end = FindDeclarationEnd(piece.text);
      if (end != std::string_view::npos) declarationEnd = piece.offset + end;
    }
    if (entry.marked) ++facts->markers;
    if (entry.marked && EntryClosing(entry, piece.text) != std::string_view::npos) ++facts->closedEntries;
    for (const Key &key : entry.keys) {
      const std::string_view raw = piece.text.substr(key.begin, key.end - key.begin);
      if (IndexedKey(key, raw)) facts->crcs.Add(*CrcIndex::KeyOf(raw), key.line, key.inComment);
    }
    if (!entry.marked) continue;
    for (const Element &element : entry.elements) {
      if (!element.found || !element.closed) continue;
      const std::string_view raw = piece.text.substr(element.valueBegin, element.valueEnd - element.valueBegin);
      if (lookup::IsAscii(raw)) continue;
      switch (ReadingOf(raw)) {
        case Reading::kUtf8:
          if (facts->utf8Values++ == 0) facts->firstUtf8Line = element.openLine;
          utf8Value = true;
          break;
        case Reading::kCp932:
          if (facts->otherValues++ == 0) facts->firstOtherLine = element.openLine;
          cp932Value = true;
          break;
        case Reading::kEither: ++facts->eitherValues; break;
      }
    }
    if (pasted && utf8Value) ++facts->pasted.utf8Entries;
    if (pasted && cp932Value) ++facts->pasted.cp932Entries;
  }
  if (!error->empty()) return false;
  facts->unclosedCommentLine = unclosed.Line();
  facts->entriesInUnclosedComment = unclosed.Entries();
  facts->pluginUtf8 = nameAt && (!declarationEnd || *nameAt < *declarationEnd);
  if (!facts->pluginUtf8) {
    facts->why = ListFacts::Why::kNone;
    facts->utf8NameLine = 0;
  }
  facts->crcs.Seal();
  return true;
}

bool Lint(PieceSource &source, const LintSettings &settings,
          const std::function<void(const Diagnostic &)> &emit, LintCounts *counts, std::string *error) {
  return Lint(source, settings, emit, counts, error, nullptr);
}

bool Lint(PieceSource &source, const LintSettings &settings,
          const std::function<void(Diagnostic &)> &emit, LintCounts *counts, std::string *error,
          const std::function<void(const Piece &)> &pieceDone) {
  ListFacts facts;
  if (!GatherFacts(source, &facts, error)) return false;
  std::vector<Diagnostic> found;
  // Silenced checks as a bit each: a diagnostic asks once, however many codes were named.
  uint64_t ignored = 0;
  for (const Check check : settings.ignored) ignored |= uint64_t{1} << static_cast<size_t>(check);
  auto flush = [&](uint64_t silenced) {
    std::stable_sort(found.begin(), found.end(), [](const Diagnostic &a, const Diagnostic &b) { return a.line < b.line; });
    for (Diagnostic &d : found) {
      const CheckInfo &info = InfoOf(d.check);
      if (((ignored | silenced) >> static_cast<size_t>(d.check) & 1) != 0) {
        counts->ignored += 1 + d.hidden;
        continue;
      }
      (info.error ? counts->errors : counts->warnings) += 1 + d.hidden;
      emit(d);
    }
    found.clear();
  };
  const std::string_view head = source.Head();
  if (head.empty() || (facts.blank && !source.SawNul())) {
    found.push_back({1, Check::kEmptyList, kNoCrc, Say(m::kEmptyList)});
    flush(0);
    return true;
  }
  if (LooksLikeUtf16(head)) {
    found.push_back({1, Check::kUtf16, kNoCrc, Say(m::kUtf16)});
    flush(0);
    return true;
  }
  // The encoding, once, at the line that decides it.
  if (facts.Mismatch()) {
    const size_t all = facts.NonAsciiValues();
    if (facts.pluginUtf8) {
      std::string why;
      switch (facts.why) {
        case ListFacts::Why::kDeclaration: why = Say(m::kBecauseDeclaration); break;
        case ListFacts::Why::kComment: why = Say(m::kBecauseComment, {Number(facts.utf8NameLine)}); break;
        case ListFacts::Why::kValue: why = Say(m::kBecauseValue, {Number(facts.utf8NameLine)}); break;
        default: why = Say(m::kBecauseElsewhere, {Number(facts.utf8NameLine)}); break;
      }
      const std::string fix = facts.why == ListFacts::Why::kDeclaration
                                  ? Say(m::kFixDeclaredUtf8)
                                  : Say(m::kFixStrayUtf8Name, {Number(facts.utf8NameLine)});
      const std::string message = Say(m::kReadAsUtf8ButNot, {why, Count(facts.GarbledValues()), Count(all), fix});
      found.push_back({std::max<size_t>(facts.utf8NameLine, 1), Check::kEncodingMismatch, kNoCrc, message});
    } else {
      // Named at the declaration where one stands: it is what to change.
      const bool declared = facts.declarationLine != 0;
      const std::string why = !declared                       ? Say(m::kNoUtf8Name)
                              : facts.declaredEncoding.empty() ? Say(m::kDeclaresNone)
                                                               : Say(m::kDeclaresOther, {facts.declaredEncoding});
      const std::string fix =
          declared ? Say(m::kFixChangeDeclaration, {facts.declaration}) : Say(m::kFixAddDeclaration);
      std::string message = Say(m::kUtf8ButNotRead, {why, Count(facts.GarbledValues()), Count(all), fix});
      if (facts.bom) message += Say(m::kWithBom);
      found.push_back({declared ? facts.declarationLine : 1, Check::kEncodingMismatch, kNoCrc, message});
    }
  }
  if (facts.markers == 0) found.push_back({1, Check::kNoEntries, kNoCrc, Say(m::kNoEntries)});
  // The encoding's fix-it is an edit to the top of the list: said once its first text is read.
  bool headPending = true;
  std::vector<Diagnostic> top = std::move(found);
  found.clear();
  auto sayHead = [&](const Piece *first) {
    headPending = false;
    if (first != nullptr && !top.empty() && top.front().check == Check::kEncodingMismatch) {
      if (std::optional<Edit> declaration = DeclarationFix(first->text, facts)) {
        declaration->begin += first->offset;
        declaration->end += first->offset;
        top.front().fixes.push_back(std::move(*declaration));
      }
    }
    std::vector<Diagnostic> before = std::move(found);
    found = std::move(top);
    flush(0);
    found = std::move(before);
  };

  if (!source.Rewind(error)) return false;
  Linter linter(facts, &found, static_cast<bool>(pieceDone));
  Piece piece;
  bool inComment = false;
  uint64_t carried = 0;  // silenced for the entry that comes next
  bool unclosedSaid = false, pastedSaid = false;
  while (source.Next(&piece, error)) {
    if (headPending && !piece.text.empty()) sayHead(&piece);
    const Entry entry = ReadEntry(piece, &inComment);
    uint64_t silenced = entry.marked ? carried : 0, next = 0;
    const std::string label = entry.marked && !entry.keys.empty() ? KeyLabel(piece.text, entry.keys.front()) : kNoCrc;
    // Unknown codes are capped per entry like any diagnostic: a few shown, the rest counted.
    size_t shownUnknown = 0, hiddenUnknown = 0, lastUnknown = 0;
    for (const Entry::Directive &directive : entry.directives) {
      for (const std::string &code : directive.unknown) {
        if (shownUnknown == Entry::kShownUnknown) {
          ++hiddenUnknown;
          continue;
        }
        ++shownUnknown;
        lastUnknown = found.size();
        found.push_back({directive.line, Check::kIgnoreUnknown, directive.forNext ? kNoCrc : label,
                         Say(m::kIgnoreUnknown, {ShowText(code, true)})});
      }
      hiddenUnknown += directive.moreUnknown;
      (directive.forNext ? next : silenced) |= directive.silenced;
    }
    if (hiddenUnknown > 0) {
      found[lastUnknown].message += Say(m::kAndMore, {Count(hiddenUnknown)});
      found[lastUnknown].hidden = hiddenUnknown;
    }
    if (entry.marked || next != 0) carried = next;
    if (facts.unclosedCommentLine != 0 && !unclosedSaid &&
        facts.unclosedCommentLine < piece.line + CountLineBreaks(piece.text) + 1) {
      unclosedSaid = true;
      const size_t n = static_cast<size_t>(facts.entriesInUnclosedComment);
      found.push_back({facts.unclosedCommentLine, Check::kEntryInComment, kNoCrc,
                       n == 0 ? Say(m::kCommentUnclosedNoEntry)
                              : Say(ForCount(n, m::kCommentUnclosedEntry, m::kCommentUnclosed), {Count(n)})});
    }
    if (facts.pasted.Line() != 0 && !pastedSaid && facts.pasted.Line() < piece.line + CountLineBreaks(piece.text) + 1) {
      pastedSaid = true;
      const size_t n = static_cast<size_t>(facts.BytesUtf8() ? facts.pasted.cp932Entries : facts.pasted.utf8Entries);
      if (n > 0) {
        const std::string theirs = Say(facts.BytesUtf8() ? m::kCp932Name : m::kUtf8Name);
        const std::string ours = Say(facts.BytesUtf8() ? m::kUtf8Name : m::kCp932Name);
        found.push_back({facts.pasted.Line(), Check::kEncodingStray, kNoCrc,
                         Say(m::kPastedList, {ShowText(facts.pasted.Text(), FirstInvalidUtf8(facts.pasted.Text()) == std::string_view::npos),
                                              Count(n), theirs, ours})});
      }
    }
    linter.CheckEntry(entry, piece);
    linter.CloseEntry();
    flush(silenced);
    if (pieceDone) pieceDone(piece);
  }
  if (headPending) sayHead(nullptr);
  if (!error->empty()) return false;
  counts->entries = facts.markers;
  if (source.SawNul()) {
    const std::optional<uint64_t> lost = source.MarkersAfterNul();
    std::string after;
    if (lost) {
      const size_t n = static_cast<size_t>(*lost);
      if (source.MarkersAfterNulAtLeast()) {
        // A stream that went on: nothing is said of what was not read.
        if (n > 0) after = Say(m::kNulEntriesAtLeast, {Count(n)});
      } else {
        after = n == 0 ? Say(m::kNulNothingAfter) : Say(ForCount(n, m::kNulEntryAfter, m::kNulEntriesAfter), {Count(n)});
      }
    }
    found.push_back({source.NulLine(), Check::kNulByte, kNoCrc,
                     Say(m::kNulByte, {facts.markers == 0 ? Say(m::kNulNoEntry) : "", after})});
    flush(0);
  }
  return true;
}

}  // namespace quorvel::probe::lint
