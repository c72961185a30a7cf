// entry_reader.cpp - markers, keys, column elements and comments of one entry.
#include "lint/entry_reader.h"

#include <algorithm>
#include <cstring>

#include "lint/lint_text.h"

namespace quorvel::probe::lint {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':';
}


bool NameIs(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t k = 0; k < upper.size(); ++k) {
    if (Upper(name[k]) != upper[k]) return false;
  }
  return true;
}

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
  while (Upper(name[first]) == upper[first]) ++first;
  size_t last = upper.size() - 1;
  while (Upper(name[last]) == upper[last]) --last;
  if (first == last) return KeysAdjacent(Upper(name[first]), upper[first]);
  return last == first + 1 && Upper(name[first]) == upper[last] && Upper(name[last]) == upper[first];
}

int ElementNamed(std::string_view name) {
  static constexpr std::string_view kNames[kElements] = {
      "TITLE", "PUBLISHER", "SOURCEROM", "IM2CRC", "IM1CRC", "LOCATION", "RELEASENUMBER", "SAVETYPE"};
  for (size_t e = 0; e < kElements; ++e) {
    if (NameIs(name, kNames[e])) return static_cast<int>(e);
  }
  return -1;
}

// How much of a malformed marker a message shows: up to its '>' when that is near.
std::string_view MarkerText(std::string_view text, size_t pos) {
  const size_t limit = std::min(text.size(), pos + 80);
  for (size_t i = pos + 1; i < limit; ++i) {
    if (text[i] == '>') return text.substr(pos, i + 1 - pos);
    if (text[i] == '<' || text[i] == '\n' || text[i] == '\r') return text.substr(pos, i - pos);
  }
  return text.substr(pos, limit - pos);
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

// "lint-ignore: CODE CODE" at the start of a comment's text (after white space).
void TakeDirective(std::string_view body, std::vector<std::string> *codes) {
  size_t i = 0;
  while (i < body.size() && IsXmlSpace(body[i])) ++i;
  static constexpr std::string_view kDirective = "lint-ignore:";
  if (body.substr(i, kDirective.size()) != kDirective) return;
  i += kDirective.size();
  while (i < body.size()) {
    while (i < body.size() && (IsXmlSpace(body[i]) || body[i] == ',')) ++i;
    const size_t begin = i;
    while (i < body.size() && !IsXmlSpace(body[i]) && body[i] != ',') ++i;
    if (i > begin) codes->emplace_back(body.substr(begin, i - begin));
  }
}

// Whether "</GAME>" (any letter case) stands before pos: what follows it lies between
// entries.
bool ClosingMarkerBefore(std::string_view text, size_t pos) {
  for (size_t i = text.find("</"); i != std::string_view::npos && i < pos; i = text.find("</", i + 2)) {
    if (NameIs(text.substr(i + 2, 4), "GAME") && i + 6 < text.size() && text[i + 6] == '>') return true;
  }
  return false;
}

}  // namespace

size_t FindDeclarationEnd(std::string_view text) { return text.find("?>"); }

size_t FindUtf8Name(std::string_view text) {
  for (size_t i = text.find('-'); i != std::string_view::npos; i = text.find('-', i + 1)) {
    if (i >= 3 && i + 1 < text.size() && text[i + 1] == '8' && Upper(text[i - 3]) == 'U' &&
        Upper(text[i - 2]) == 'T' && Upper(text[i - 1]) == 'F') {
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
    TakeDirective(text.substr(open + 4, (end == std::string_view::npos ? size : end) - open - 4), &directive.codes);
    if (!directive.codes.empty()) {
      directive.line = LineAt(text, piece.line, open);
      directive.forNext = !entry.marked || ClosingMarkerBefore(text, open);
      entry.directives.push_back(std::move(directive));
    }
    if (end == std::string_view::npos) {
      *inComment = true;
      break;
    }
    at = end + 3;
  }
  auto commented = [&](size_t pos) {
    for (const Range &range : entry.comments) {
      if (pos >= range.begin && pos < range.end) return true;
    }
    return false;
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
      const int e = ElementNamed(text.substr(lt + 2, end - lt - 2));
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
    if (NameIs(name, "GAME")) {
      if (!exactTag) entry.inexactMarkers.push_back({lines.At(lt), MarkerText(text, lt)});
      continue;
    }
    if (MisspeltAs(name, "GAME")) {
      entry.inexactMarkers.push_back({lines.At(lt), MarkerText(text, lt)});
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
      key.line = lines.At(lt);
      key.inComment = commented(lt);
      key.begin = close + 1;
      const size_t next = text.find('<', key.begin);
      key.end = next == std::string_view::npos ? size : next;
      key.closed = next != std::string_view::npos && next + 9 <= size && text[next + 1] == '/' &&
                   NameIs(text.substr(next + 2, 6), "ROMCRC") && text[next + 8] == '>';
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
      if (line == 0 && !element.found) line = lines.At(lt);
    } else if (!element.found) {
      element.found = true;
      element.openLine = lines.At(lt);
      element.valueBegin = end + 1;
    } else if (element.closed && element.repeatLine == 0) {
      element.repeatLine = lines.At(lt);
    }
  }
  for (Element &element : entry.elements) {
    if (element.found && !element.closed) element.valueEnd = size;
  }
  return entry;
}

}  // namespace quorvel::probe::lint
