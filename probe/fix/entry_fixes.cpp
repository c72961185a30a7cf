// entry_fixes.cpp - markers, tags and values of one piece, corrected.
#include "fix/entry_fixes.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "fix/value_fixes.h"
#include "fix/value_text.h"
#include "lint/entry_reader.h"
#include "lint/lint_text.h"

namespace quorvel::probe::fix {
namespace {

using lint::Entry;
using lint::kElementNames;
using lint::kElements;

constexpr std::string_view kMarker = "<GAME>";

using lint::IsNameChar;
using lint::NameIs;
using lint::UpperAscii;

// A name the plug-in reads, written in the letter case of the list's own tag: a list that
// writes its markup in lower case keeps it so.
std::string InCaseOf(std::string_view written, std::string_view name) {
  std::string out(name);
  const bool lower = std::none_of(written.begin(), written.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (lower) {
    for (char &c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// One slip of the keyboard: a letter wrong, two letters swapped, or (in a longer name)
// one left out or one too many.
bool OneSlipFrom(std::string_view written, std::string_view name, bool lengthMayDiffer) {
  std::string w;
  for (char c : written) w += UpperAscii(c);
  if (w == name) return false;
  if (w.size() == name.size()) {
    size_t first = 0;
    while (w[first] == name[first]) ++first;
    size_t last = w.size() - 1;
    while (w[last] == name[last]) --last;
    if (first == last) return true;
    return last == first + 1 && w[first] == name[last] && w[last] == name[first];
  }
  if (!lengthMayDiffer || name.size() < 5) return false;
  const std::string_view longer = w.size() > name.size() ? std::string_view(w) : name;
  const std::string_view shorter = w.size() > name.size() ? name : std::string_view(w);
  if (longer.size() != shorter.size() + 1) return false;
  size_t k = 0;
  while (k < shorter.size() && longer[k] == shorter[k]) ++k;
  return longer.substr(k + 1) == shorter.substr(k);
}

// The names the plug-in reads: the marker's, the key's and the eight elements'.
constexpr std::string_view kKnown[] = {"GAME", "ROMCRC", "TITLE", "PUBLISHER", "SOURCEROM", "IM2CRC",
                                       "IM1CRC", "LOCATION", "RELEASENUMBER", "SAVETYPE"};

bool IsKnown(std::string_view written) {
  for (std::string_view name : kKnown) {
    if (NameIs(written, name)) return true;
  }
  return false;
}

// The one name a misspelt one was meant to be, or empty when none or more than one fit.
std::string_view MeantName(std::string_view written) {
  if (IsKnown(written)) return {};
  std::string_view meant;
  for (std::string_view name : kKnown) {
    if (!OneSlipFrom(written, name, name != "GAME")) continue;
    if (!meant.empty()) return {};
    meant = name;
  }
  return meant;
}

struct Tag {
  size_t begin = 0;          // its '<'
  size_t end = 0;            // after its '>'; 0 when there is none before the next '<'
  bool closing = false;
  size_t nameBegin = 0, nameEnd = 0;
  bool exact = false;        // '>' right after the name
  bool selfClosing = false;  // ends "/>"
  std::string_view Name(std::string_view text) const { return text.substr(nameBegin, nameEnd - nameBegin); }
};

// Every start or end tag of the text (comments, declarations and CDATA are none).
std::vector<Tag> ScanTags(std::string_view text) {
  std::vector<Tag> tags;
  for (size_t lt = text.find('<'); lt != std::string_view::npos; lt = text.find('<', lt + 1)) {
    Tag tag;
    tag.begin = lt;
    size_t at = lt + 1;
    if (at < text.size() && text[at] == '/') {
      tag.closing = true;
      ++at;
    }
    tag.nameBegin = at;
    while (at < text.size() && IsNameChar(text[at])) ++at;
    tag.nameEnd = at;
    if (tag.nameEnd == tag.nameBegin) continue;
    tag.exact = at < text.size() && text[at] == '>';
    while (at < text.size() && text[at] != '>' && text[at] != '<') ++at;
    if (at < text.size() && text[at] == '>') {
      tag.end = at + 1;
      tag.selfClosing = !tag.closing && text[at - 1] == '/';
    }
    tags.push_back(tag);
  }
  return tags;
}

// Comment bodies come in text order and apart: the one that may hold pos is the last that
// begins at or before it (so a piece of many comments and tags is not read once per tag).
bool InRanges(const std::vector<lint::Range> &ranges, size_t pos) {
  auto after = std::upper_bound(ranges.begin(), ranges.end(), pos,
                                [](size_t p, const lint::Range &range) { return p < range.begin; });
  return after != ranges.begin() && pos < std::prev(after)->end;
}

// One entry's text as the reader sees it, and where its bytes stand in the piece.
struct EntryText {
  std::string_view text;
  size_t base = 0;   // piece offset of text[skip]
  size_t skip = 0;   // bytes of a "<GAME>" put in front for the reader (not in the piece)
  size_t ToPiece(size_t pos) const { return base + pos - skip; }
};

class EntryFixer {
 public:
  EntryFixer(const EntryText &where, const Entry &entry, ValueEncoding listUtf8, std::vector<Edit> *edits)
      : where_(where), text_(where.text), entry_(entry), listUtf8_(listUtf8), edits_(edits) {}

  void Run() {
    if (!entry_.marked) return;
    tags_ = ScanTags(text_);
    FixKeys();
    for (size_t e = 0; e < kElements; ++e) FixElement(e);
  }

 private:
  void Add(size_t begin, size_t end, std::string text) {
    if (text_.substr(begin, end - begin) == text) return;
    edits_->push_back({where_.ToPiece(begin), where_.ToPiece(end), std::move(text)});
  }

  bool Utf8(std::string_view raw) const {
    if (listUtf8_ == ValueEncoding::kOwn) return lint::FirstInvalidUtf8(raw) == std::string_view::npos;
    return listUtf8_ == ValueEncoding::kUtf8;
  }

  bool Commented(size_t pos) const { return InRanges(entry_.comments, pos); }

  // The first tag at or after `from` that fits.
  template <typename Fits>
  const Tag *FirstTag(size_t from, Fits &&fits) const {
    for (const Tag &tag : tags_) {
      if (tag.begin >= from && !Commented(tag.begin) && fits(tag)) return &tag;
    }
    return nullptr;
  }

  void FixKeys() {
    for (const lint::Key &key : entry_.keys) {
      if (key.inComment) continue;
      if (key.closed) {
        FixText(key.begin, key.end, [](const std::string &utf8) {
          return MeantCrc(utf8).value_or(utf8);
        });
        continue;
      }
      // </ROMRC>: the closing tag misspelt right after the key's text.
      const Tag *close = FirstTag(key.end, [&](const Tag &tag) { return tag.begin == key.end; });
      if (close != nullptr && close->closing && close->exact && MeantName(close->Name(text_)) == "ROMCRC") {
        Add(close->nameBegin, close->nameEnd, InCaseOf(close->Name(text_), "ROMCRC"));
        FixText(key.begin, key.end, [](const std::string &utf8) { return MeantCrc(utf8).value_or(utf8); });
      }
    }
  }

  void FixElement(size_t e) {
    const lint::Element &element = entry_.elements[e];
    const std::string_view name = kElementNames[e];
    if (element.found && element.closed) {
      FixValue(name, element.valueBegin, element.valueEnd, true);
      return;
    }
    if (element.found) {
      CloseAndFix(name, element.valueBegin, "");
      return;
    }
    // Not read at all: written with attributes, self-closing, or misspelt.
    const Tag *open = FirstTag(0, [&](const Tag &tag) {
      return !tag.closing && tag.end != 0 && NameIs(tag.Name(text_), name);
    });
    if (open != nullptr) {
      const std::string written(open->Name(text_));
      if (open->selfClosing) {
        Add(open->begin, open->end, "<" + written + "></" + written + ">");
        return;
      }
      Add(open->begin, open->end, "<" + written + ">");
      CloseAndFix(name, open->end, "");
      return;
    }
    open = FirstTag(0, [&](const Tag &tag) {
      return !tag.closing && tag.exact && MeantName(tag.Name(text_)) == name;
    });
    if (open == nullptr) return;
    const std::string_view written = open->Name(text_);
    Add(open->nameBegin, open->nameEnd, InCaseOf(written, name));
    std::string misspelt;
    for (char c : written) misspelt += UpperAscii(c);
    CloseAndFix(name, open->end, misspelt);
  }

  // An element whose value begins at `begin`, closed as the maintainer meant: by
  // "</NAME>" exactly, by the misspelt name it was opened with, by a closing tag one slip
  // from NAME (</PUBLISHR>), or by "/NAME>" that lost its '<'; whichever comes first.
  void CloseAndFix(std::string_view name, size_t begin, const std::string &misspelt) {
    const Tag *close = FirstTag(begin, [&](const Tag &tag) {
      if (!tag.closing || !tag.exact) return false;
      const std::string_view written = tag.Name(text_);
      return NameIs(written, name) || (!misspelt.empty() && NameIs(written, misspelt)) ||
             MeantName(written) == name;
    });
    const size_t bare = BareClosingTag(name, begin);
    if (close != nullptr && (bare == std::string_view::npos || close->begin < bare)) {
      if (!NameIs(close->Name(text_), name)) Add(close->nameBegin, close->nameEnd, InCaseOf(close->Name(text_), name));
      FixValue(name, begin, close->begin, false);
    } else if (bare != std::string_view::npos) {
      Add(bare, bare, "<");
      FixValue(name, begin, bare, false);
    }
  }

  // "/NAME>" without its '<' at or after `from`, before any other tag, or npos.
  size_t BareClosingTag(std::string_view name, size_t from) const {
    const size_t limit = text_.find('<', from);
    for (size_t slash = text_.find('/', from); slash != std::string_view::npos && slash < limit;
         slash = text_.find('/', slash + 1)) {
      if (NameIs(text_.substr(slash + 1, name.size()), name) && slash + 1 + name.size() < text_.size() &&
          text_[slash + 1 + name.size()] == '>') {
        return slash;
      }
    }
    return std::string_view::npos;
  }

  // The value from begin to end, corrected. With `closedExactly` its closing tag "</NAME>"
  // follows at end, and a comment inside the value moves after it.
  void FixValue(std::string_view name, size_t begin, size_t end, bool closedExactly) {
    const std::string_view raw = text_.substr(begin, end - begin);
    std::string plain, comments;
    for (size_t at = 0; at < raw.size();) {
      const size_t open = raw.find("<!--", at);
      if (open == std::string_view::npos) {
        plain += raw.substr(at);
        break;
      }
      const size_t close = raw.find("-->", open + 4);
      if (close == std::string_view::npos || !closedExactly) return;  // left as it is
      plain += raw.substr(at, open - at);
      comments += raw.substr(open, close + 3 - open);
      at = close + 3;
    }
    // A value holding markup (an element left open until a later one's closing tag) has
    // no certain meaning: it is left to the maintainer.
    for (size_t lt = plain.find('<'); lt != std::string::npos; lt = plain.find('<', lt + 1)) {
      if (plain.compare(lt, 9, "<![CDATA[") != 0) return;
      const size_t close = plain.find("]]>", lt);
      if (close == std::string::npos) return;
      lt = close;
    }
    const std::optional<ValueText> value = ValueText::Read(plain, Utf8(plain));
    if (!value) return;
    const std::optional<std::string> fixed = value->Write(FixValueText(name, value->Utf8()));
    if (!fixed) return;
    if (comments.empty()) {
      Add(begin, end, *fixed);
      return;
    }
    const size_t closeEnd = end + name.size() + 3;
    Add(begin, closeEnd, *fixed + std::string(text_.substr(end, closeEnd - end)) + comments);
  }

  template <typename Fix>
  void FixText(size_t begin, size_t end, Fix &&fix) {
    const std::string_view raw = text_.substr(begin, end - begin);
    const std::optional<ValueText> value = ValueText::Read(raw, Utf8(raw));
    if (!value) return;
    if (const std::optional<std::string> fixed = value->Write(fix(value->Utf8()))) Add(begin, end, *fixed);
  }

  const EntryText &where_;
  std::string_view text_;
  const Entry &entry_;
  ValueEncoding listUtf8_;
  std::vector<Edit> *edits_;
  std::vector<Tag> tags_;
};

struct Split {
  size_t begin = 0, end = 0;  // the marker as written
};

// Markers the plug-in does not see: <GAME id="1">, <GAME >, and one slip from <GAME>.
std::vector<Split> MeantMarkers(std::string_view text, const Entry &whole) {
  std::vector<Split> splits;
  for (const Tag &tag : ScanTags(text)) {
    if (tag.closing || tag.end == 0 || tag.selfClosing || InRanges(whole.comments, tag.begin)) continue;
    if (tag.begin == 0 && whole.marked) continue;  // the piece's own marker
    const std::string_view name = tag.Name(text);
    const bool inexact = NameIs(name, "GAME") && !tag.exact;
    const bool misspelt = tag.exact && MeantName(name) == "GAME";
    if (inexact || misspelt) splits.push_back({tag.begin, tag.end});
  }
  return splits;
}

}  // namespace

std::vector<Edit> FixPiece(const lint::Piece &piece, bool *inComment, ValueEncoding listUtf8) {
  const bool commentBefore = *inComment;
  const Entry whole = lint::ReadEntry(piece, inComment);
  const std::vector<Split> splits = MeantMarkers(piece.text, whole);
  std::vector<Edit> edits;
  if (splits.empty()) {
    EntryFixer(EntryText{piece.text, 0, 0}, whole, listUtf8, &edits).Run();
  } else {
    // The text before the first marker the plug-in missed is an entry as it was read...
    lint::Piece first = piece;
    first.text = piece.text.substr(0, splits.front().begin);
    bool comment = commentBefore;
    const Entry head = lint::ReadEntry(first, &comment);
    EntryFixer(EntryText{first.text, 0, 0}, head, listUtf8, &edits).Run();
    // ...and each of those markers begins one, read as if written <GAME>.
    for (size_t k = 0; k < splits.size(); ++k) {
      const size_t end = k + 1 < splits.size() ? splits[k + 1].begin : piece.text.size();
      // Written in the letter case of the marker as it stands (<game id="1"> becomes <game>).
      const std::string_view written = piece.text.substr(splits[k].begin + 1, 4);
      edits.push_back({splits[k].begin, splits[k].end, "<" + InCaseOf(written, "GAME") + ">"});
      const std::string text = std::string(kMarker) + std::string(piece.text.substr(splits[k].end, end - splits[k].end));
      lint::Piece meant;
      meant.text = text;
      meant.marked = true;
      meant.line = piece.line;  // lines are not needed for the corrections
      bool none = false;
      const Entry entry = lint::ReadEntry(meant, &none);
      EntryFixer(EntryText{text, splits[k].end, kMarker.size()}, entry, listUtf8, &edits).Run();
    }
  }
  std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.begin < b.begin; });
  // Two corrections never share a byte; should they, the later one is left out.
  std::vector<Edit> apart;
  for (Edit &edit : edits) {
    if (!apart.empty() && edit.begin < apart.back().end) continue;
    apart.push_back(std::move(edit));
  }
  return apart;
}

std::string Applied(std::string_view text, const std::vector<Edit> &edits) {
  std::string out;
  size_t at = 0;
  for (const Edit &edit : edits) {
    out.append(text.substr(at, edit.begin - at));
    out.append(edit.text);
    at = edit.end;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace quorvel::probe::fix
