// lint_reader.cpp - one pass over the list: markers, key elements, column elements.
#include "lint/lint_reader.h"

#include <algorithm>
#include <cstring>

namespace quorvel::probe::lint {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':';
}

bool NameIs(std::string_view name, const char *upper) {
  const size_t length = std::strlen(upper);
  if (name.size() != length) return false;
  for (size_t k = 0; k < length; ++k) {
    if (Upper(name[k]) != upper[k]) return false;
  }
  return true;
}

int ElementNamed(std::string_view name) {
  for (size_t e = 0; e < kElements; ++e) {
    if (NameIs(name, kElementNames[e])) return static_cast<int>(e);
  }
  return -1;
}

// Lines are counted as the scan moves on; positions only ever grow.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}
  size_t At(size_t pos) {
    line_ = LineOf(text_, pos_, line_, pos);
    pos_ = pos;
    return line_;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0, line_ = 1;
};

// How much of a malformed marker a message shows: up to its '>' when that is near.
std::string_view MarkerText(std::string_view text, size_t pos) {
  const size_t limit = std::min(text.size(), pos + 80);
  for (size_t i = pos + 1; i < limit; ++i) {
    if (text[i] == '>') return text.substr(pos, i + 1 - pos);
    if (text[i] == '<' || text[i] == '\n') return text.substr(pos, i - pos);
  }
  return text.substr(pos, limit - pos);
}

}  // namespace

size_t LineOf(std::string_view text, size_t knownPos, size_t knownLine, size_t pos) {
  const char *p = text.data() + knownPos, *end = text.data() + pos;
  while ((p = static_cast<const char *>(std::memchr(p, '\n', end - p))) != nullptr) {
    ++knownLine;
    ++p;
  }
  return knownLine;
}

void ReadEntries(std::string_view text, const std::function<void(const Entry &)> &visit) {
  LineCounter lines(text);
  Entry entry;  // the part before the first marker
  auto finish = [&](size_t end) {
    for (Element &element : entry.elements) {
      if (element.found && !element.closed) element.valueEnd = end;
    }
    visit(entry);
    entry = Entry();
  };
  const size_t size = text.size();
  size_t pos = 0;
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
      finish(lt);
      entry.hasMarker = true;
      entry.markerExact = exactTag;
      entry.markerLine = lines.At(lt);
      if (!exactTag) entry.markerText = MarkerText(text, lt);
      continue;
    }
    if (NameIs(name, "ROMCRC")) {
      // The plug-in matches only the '>' that ends the opening tag, so attributes may
      // stand before it.
      const char *close = static_cast<const char *>(std::memchr(text.data() + end, '>', size - end));
      if (close == nullptr) break;
      Key key;
      key.line = lines.At(lt);
      key.begin = static_cast<size_t>(close - text.data()) + 1;
      const char *next =
          static_cast<const char *>(std::memchr(text.data() + key.begin, '<', size - key.begin));
      key.end = next ? static_cast<size_t>(next - text.data()) : size;
      if (next != nullptr && key.end + 9 <= size) {
        key.closed = text[key.end + 1] == '/' && NameIs(text.substr(key.end + 2, 6), "ROMCRC") &&
                     text[key.end + 8] == '>';
      }
      entry.keys.push_back(key);
      pos = key.end;
      continue;
    }
    const int e = ElementNamed(name);
    if (e < 0) continue;
    Element &element = entry.elements[e];
    if (!exactTag) {
      if (element.attributedLine == 0) element.attributedLine = lines.At(lt);
    } else if (!element.found) {
      element.found = true;
      element.openLine = lines.At(lt);
      element.valueBegin = end + 1;
    } else if (element.closed && element.repeatLine == 0) {
      element.repeatLine = lines.At(lt);
    }
  }
  finish(size);
}

}  // namespace quorvel::probe::lint
