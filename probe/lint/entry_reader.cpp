// entry_reader.cpp - markers, keys, column elements and comments of one entry.
#include "lint/entry_reader.h"

#include <algorithm>
#include <cstring>

#include "lint/lint_codes.h"
#include "lint/lint_text.h"

namespace quorvel::probe::lint {
namespace {

// Keys next to each other on a QWERTY keyboard: the slips of a typing finger.
bool KeysAdjacent(char a, char b) {
  static constexpr const char *kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  auto where = [](char c, int *row, int *column) {
    for (int r = 0; r < 3; ++r) {
      if (const char *at = std::strchr(kRows[r], c); at != nullptr && c != '\0') {
        *row = r;
        *column = static_cast<int>(at - kRows[r]);
        return true;
      }
    }
    return false;
  };
  int ra = 0, ca = 0, rb = 0, cb = 0;
  if (!where(a, &ra, &ca) || !where(b, &rb, &cb)) return false;
  // Each row sits about half a key to the right of the one above it.
  return (ra == rb && (ca - cb == 1 || cb - ca == 1)) ||
         (ra - rb == 1 && (ca == cb || ca + 1 == cb)) || (rb - ra == 1 && (cb == ca || cb + 1 == ca));
}

// A name of the same length that differs by two neighbours swapped or one key struck
// beside the right one (GMAE, GANE): a misspelt marker, which starts no entry either.
// Words that differ otherwise (NAME, GATE) are other elements, not slips.
bool MisspeltAs(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size() || NameIs(name, upper)) return false;
  size_t first = 0;
  while (UpperAscii(name[first]) == upper[first]) ++first;
  size_t last = upper.size() - 1;
  while (UpperAscii(name[last]) == upper[last]) --last;
  if (first == last) return KeysAdjacent(UpperAscii(name[first]), upper[first]);
  return last == first + 1 && UpperAscii(name[first]) == upper[last] && UpperAscii(name[last]) == upper[first];
}

int ElementNamed(std::string_view name) {
  static constexpr std::string_view kNames[kElements] = {
      "TITLE", "PUBLISHER", "SOURCEROM", "IM2CRC", "IM1CRC", "LOCATION", "RELEASENUMBER", "SAVETYPE"};
  for (size_t e = 0; e < kElements; ++e) {
    if (NameIs(name, kNames[e])) return static_cast<int>(e);
  }
  return -1;
}

// How much of a malformed marker a message shows: up to its '>' when that is near, a
// '>' inside a quoted attribute value being none.
std::string_view MarkerText(std::string_view text, size_t pos) {
  const size_t limit = std::min(text.size(), pos + 80);
  char quote = 0;
  for (size_t i = pos + 1; i < limit; ++i) {
    if (quote != 0) {
      if (text[i] == quote) quote = 0;
      else if (text[i] == '<' || text[i] == '\n' || text[i] == '\r') return text.substr(pos, i - pos);
      continue;
    }
    if (text[i] == '"' || text[i] == '\'') quote = text[i];
    else if (text[i] == '>') return text.substr(pos, i + 1 - pos);
    else if (text[i] == '<' || text[i] == '\n' || text[i] == '\r') return text.substr(pos, i - pos);
  }
  return text.substr(pos, limit - pos);
}

// <FAME>z</FAME>, <AGME>q</AGME>: a name one slip from a marker whose own closing tag is
// the next markup after it is an element the list keeps for itself, not a marker. (A
// misspelt marker is followed by the entry's elements.) Only the text up to the next '<'
// is read, so many such names cost no more than the piece.
bool ClosedByItsOwnTag(std::string_view text, size_t lt, std::string_view name) {
  const size_t after = TagEnd(text, lt);
  if (after == std::string_view::npos) return false;
  const size_t next = text.find('<', after);
  if (next == std::string_view::npos || next + 3 + name.size() > text.size() || text[next + 1] != '/') return false;
  for (size_t k = 0; k < name.size(); ++k) {
    if (UpperAscii(text[next + 2 + k]) != UpperAscii(name[k])) return false;
  }
  return text[next + 2 + name.size()] == '>';
}

// Lines are counted as the scan moves on; positions only ever grow.
class LineCounter {
 public:
  LineCounter(std::string_view text, size_t firstLine) : text_(text), line_(firstLine) {}
  size_t At(size_t pos) {
    line_ += CountLineBreaks(text_.substr(pos_, pos - pos_));
    // A CR LF split by pos: the CR was counted as a lone CR, but the LF follows.
    if (pos > 0 && pos < text_.size() && text_[pos - 1] == '\r' && text_[pos] == '\n') --line_;
    pos_ = pos;
    return line_;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0, line_;
};

// "lint-ignore: CODE CODE" at the start of a comment's text (after white space). A
// directive may name codes without end: the known ones are bits, the unknown ones kept
// once each up to a few and counted past that, so its size does not matter.
bool TakeDirective(std::string_view body, Entry::Directive *directive) {
  size_t i = 0;
  while (i < body.size() && IsXmlSpace(body[i])) ++i;
  static constexpr std::string_view kDirective = "lint-ignore:";
  if (body.substr(i, kDirective.size()) != kDirective) return false;
  i += kDirective.size();
  bool any = false;
  while (i < body.size()) {
    while (i < body.size() && (IsXmlSpace(body[i]) || body[i] == ',')) ++i;
    const size_t begin = i;
    while (i < body.size() && !IsXmlSpace(body[i]) && body[i] != ',') ++i;
    if (i == begin) continue;
    any = true;
    const std::string_view code = body.substr(begin, i - begin);
    if (const auto check = CheckNamed(code)) {
      directive->silenced |= uint64_t{1} << static_cast<size_t>(*check);
      continue;
    }
    std::vector<std::string> &unknown = directive->unknown;
    if (std::find(unknown.begin(), unknown.end(), code) != unknown.end()) continue;
    if (unknown.size() < Entry::kShownUnknown) unknown.emplace_back(code);
    else ++directive->moreUnknown;
  }
  return any;
}
static_assert(static_cast<size_t>(Check::kCount) <= 64, "a directive keeps a bit per check");

// Where the piece's trailing run of white space and whole comments begins: a directive
// there stands between this entry and the next marker.
size_t TailStart(std::string_view text, const std::vector<Range> &comments) {
  size_t tail = text.size();
  for (size_t c = comments.size();;) {
    while (tail > 0 && IsXmlSpace(text[tail - 1])) --tail;
    if (c == 0 || comments[c - 1].end + 3 != tail || text.compare(comments[c - 1].end, 3, "-->") != 0) break;
    --c;
    tail = comments[c].begin >= 4 ? comments[c].begin - 4 : 0;
  }
  return tail;
}

}  // namespace

size_t TagEnd(std::string_view text, size_t lt) {
  char quote = 0;
  for (size_t i = lt + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      else if (c == '<') return std::string_view::npos;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '>') return i + 1;
    else if (c == '<') return std::string_view::npos;
  }
  return std::string_view::npos;
}

size_t FindDeclarationEnd(std::string_view text) { return text.find("?>"); }

size_t FindUtf8Name(std::string_view text) {
  for (size_t i = text.find('-'); i != std::string_view::npos; i = text.find('-', i + 1)) {
    if (i >= 3 && i + 1 < text.size() && text[i + 1] == '8' && UpperAscii(text[i - 3]) == 'U' &&
        UpperAscii(text[i - 2]) == 'T' && UpperAscii(text[i - 1]) == 'F') {
      return i - 3;
    }
  }
  return std::string_view::npos;
}

Entry ReadEntry(const Piece &piece, bool *inComment) {
  const std::string_view text = piece.text;
  const size_t size = text.size();
  LineCounter lines(text, piece.line);
  Entry entry;
  entry.marked = piece.marked;
  entry.markerLine = piece.line;

  // Comment bodies first: a tag inside one still counts for the plug-in, but messages
  // say where it stands.
  LineCounter commentLines(text, piece.line);
  std::vector<size_t> directiveAt;  // where each directive's comment opens
  size_t at = 0;
  if (*inComment) {
    const size_t end = text.find("-->");
    entry.comments.push_back({0, end == std::string_view::npos ? size : end});
    *inComment = end == std::string_view::npos;
    at = *inComment ? size : end + 3;
  }
  while (at < size) {
    const size_t open = text.find("<!--", at);
    if (open == std::string_view::npos) break;
    const size_t end = text.find("-->", open + 4);
    entry.comments.push_back({open + 4, end == std::string_view::npos ? size : end});
    Entry::Directive directive;
    if (TakeDirective(text.substr(open + 4, (end == std::string_view::npos ? size : end) - open - 4), &directive)) {
      directive.line = commentLines.At(open);
      directive.forNext = !entry.marked;  // within an entry: decided once the comments are known
      entry.directives.push_back(std::move(directive));
      directiveAt.push_back(open);
    }
    if (end == std::string_view::npos) {
      *inComment = true;
      break;
    }
    at = end + 3;
  }
  if (entry.marked && !entry.directives.empty()) {
    const size_t tail = TailStart(text, entry.comments);
    for (size_t d = 0; d < entry.directives.size(); ++d) entry.directives[d].forNext = directiveAt[d] >= tail;
  }
  // Asked in the order of the text: a cursor, not a search, however many comments.
  size_t commentCursor = 0;
  auto commented = [&](size_t pos) {
    const std::vector<Range> &comments = entry.comments;
    while (commentCursor < comments.size() && comments[commentCursor].end <= pos) ++commentCursor;
    return commentCursor < comments.size() && pos >= comments[commentCursor].begin;
  };
  entry.markerInComment = entry.marked && !entry.comments.empty() && entry.comments.front().begin == 0;

  size_t pos = entry.marked ? 6 : 0;
  size_t nextGt = std::string_view::npos;
  while (pos < size) {
    const char *found = static_cast<const char *>(std::memchr(text.data() + pos, '<', size - pos));
    if (found == nullptr) break;
    const size_t lt = static_cast<size_t>(found - text.data());
    pos = lt + 1;
    if (lt + 1 < size && text[lt + 1] == '/') {
      // A closing tag ends the first open element of that name, if it is still open.
      size_t end = lt + 2;
      while (end < size && IsNameChar(text[end])) ++end;
      const std::string_view closing = text.substr(lt + 2, end - lt - 2);
      if (NameIs(closing, "ROMCRC") && end < size && text[end] == '>' &&
          (entry.keys.empty() || entry.keys.back().end != lt || !entry.keys.back().closed)) {
        // The plug-in finds ">CRC</ROMCRC>" whatever opened it ("<ROMCR>", "<FOO>").
        const size_t gt = text.rfind('>', lt);
        if (gt == std::string_view::npos) continue;
        Key key;
        key.line = static_cast<uint32_t>(lines.At(lt));
        key.inComment = commented(lt);
        key.begin = static_cast<uint32_t>(gt + 1);
        key.end = static_cast<uint32_t>(lt);
        key.closed = key.noOpening = true;
        entry.keys.push_back(key);
        continue;
      }
      const int e = ElementNamed(closing);
      if (e >= 0 && end < size && text[end] == '>') {
        Element &element = entry.elements[e];
        if (element.found && !element.closed) {
          element.closed = true;
          element.valueEnd = lt;
        }
      }
      continue;
    }
    size_t end = lt + 1;
    while (end < size && IsNameChar(text[end])) ++end;
    const std::string_view name = text.substr(lt + 1, end - lt - 1);
    const bool exactTag = end < size && text[end] == '>';
    if (name.empty() && end < size && (text[end] == ' ' || text[end] == '\t')) {
      // "< GAME>": a marker written with a space after its '<', which no reader takes for one.
      size_t at = end;
      while (at < size && (text[at] == ' ' || text[at] == '\t')) ++at;
      if (at + 4 < size && NameIs(text.substr(at, 4), "GAME") && (text[at + 4] == '>' || IsXmlSpace(text[at + 4]))) {
        const std::string_view written = MarkerText(text, lt);
        entry.inexactMarkers.push_back({lines.At(lt), written, written.back() == '>', false});
      }
      continue;
    }
    if (NameIs(name, "GAME")) {
      if (!exactTag) {
        const std::string_view written = MarkerText(text, lt);
        entry.inexactMarkers.push_back({lines.At(lt), written, written.back() == '>', false});
      }
      continue;
    }
    if (MisspeltAs(name, "GAME") && !ClosedByItsOwnTag(text, lt, name)) {
      const std::string_view written = MarkerText(text, lt);
      entry.inexactMarkers.push_back({lines.At(lt), written, written.back() == '>', true});
      continue;
    }
    if (NameIs(name, "ROMCRC")) {
      // The plug-in matches only the '>' that ends the opening tag, so attributes may
      // stand before it; the key's text runs to the next '<'.
      // Remembered: many "<ROMCRC " before one far '>' must not each search to it.
      if (nextGt == std::string_view::npos || nextGt < end) nextGt = text.find('>', end);
      const size_t close = nextGt;
      if (close == std::string_view::npos) break;
      Key key;
      key.line = static_cast<uint32_t>(lines.At(lt));
      key.inComment = commented(lt);
      key.begin = static_cast<uint32_t>(close + 1);
      const size_t next = text.find('<', key.begin);
      key.end = static_cast<uint32_t>(next == std::string_view::npos ? size : next);
      key.closed = next != std::string_view::npos && next + 9 <= size && text[next + 1] == '/' &&
                   NameIs(text.substr(next + 2, 6), "ROMCRC") && text[next + 8] == '>';
      if (key.closed) {
        // The CRC the plug-in matches starts after the last '>' before "</ROMCRC>".
        const size_t gt = text.substr(0, key.end).rfind('>');
        if (gt >= key.begin) key.begin = static_cast<uint32_t>(gt + 1);
      }
      entry.keys.push_back(key);
      continue;
    }
    const int e = ElementNamed(name);
    if (e < 0) continue;
    Element &element = entry.elements[e];
    if (!exactTag) {
      size_t after = end;
      while (after < size && IsXmlSpace(text[after])) ++after;
      const bool selfClosing = after + 1 < size && text[after] == '/' && text[after + 1] == '>';
      size_t &line = selfClosing ? element.selfClosingLine : element.attributedLine;
      if (line == 0 && !element.found) {
        line = lines.At(lt);
        if (element.oddTagEnd == 0) {
          // Kept to quote the tag as written; an attribute may hold '>' only in quotes,
          // which a message need not show whole.
          const size_t gt = selfClosing ? after + 1 : text.find('>', end);
          element.oddTagBegin = lt;
          element.oddTagEnd = gt == std::string_view::npos ? size : gt + 1;
          element.oddTagSpaceOnly = !selfClosing && after < size && text[after] == '>';
        }
        (selfClosing ? element.selfClosingAt : element.attributedAt) = lt;
      }
    } else if (!element.found) {
      element.found = true;
      element.openLine = lines.At(lt);
      element.valueBegin = end + 1;
    } else if (element.closed && element.repeatLine == 0) {
      element.repeatLine = lines.At(lt);
      element.repeatAt = lt;
    }
  }
  for (Element &element : entry.elements) {
    if (element.found && !element.closed) element.valueEnd = size;
  }
  return entry;
}

}  // namespace quorvel::probe::lint
