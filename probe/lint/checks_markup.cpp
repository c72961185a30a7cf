// checks_markup.cpp - near misses of the markup the plug-in reads.
#include "lint/checks_markup.h"

#include <algorithm>

namespace quorvel::probe::lint {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':';
}

bool Same(std::string_view a, std::string_view upper) {
  return a.size() == upper.size() && std::equal(a.begin(), a.end(), upper.begin(), [](char x, char y) { return Upper(x) == y; });
}

// One slip apart: equal but for one substitution, one insertion or deletion, or one swap
// of neighbours. Short names allow only what keeps their length, so that <GAMES> or
// <DATE> are not taken for anything.
bool OneSlipApart(std::string_view name, std::string_view upper) {
  const size_t n = name.size(), u = upper.size();
  if (n + 1 < u || u + 1 < n || (u < 6 && n != u)) return false;
  size_t first = 0;
  while (first < n && first < u && Upper(name[first]) == upper[first]) ++first;
  size_t endName = n, endUpper = u;
  while (endName > first && endUpper > first && Upper(name[endName - 1]) == upper[endUpper - 1]) --endName, --endUpper;
  const size_t differName = endName - first, differUpper = endUpper - first;
  if (differName + differUpper == 0) return false;  // the name itself
  if (differName <= 1 && differUpper <= 1) return true;
  return differName == 2 && differUpper == 2 && Upper(name[first]) == upper[first + 1] &&
         Upper(name[first + 1]) == upper[first];
}

constexpr std::string_view kKnown[] = {"GAME", "ROMCRC", "TITLE", "PUBLISHER", "SOURCEROM", "IM2CRC",
                                       "IM1CRC", "LOCATION", "RELEASENUMBER", "SAVETYPE"};

}  // namespace

size_t FindMisspeltTag(std::string_view text, size_t from, std::string_view upperName, std::string_view *written) {
  for (size_t lt = text.find('<', from); lt != std::string_view::npos; lt = text.find('<', lt + 1)) {
    size_t end = lt + 1;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    const std::string_view name = text.substr(lt + 1, end - lt - 1);
    if (name.empty() || !OneSlipApart(name, upperName)) continue;
    if (std::any_of(std::begin(kKnown), std::end(kKnown), [&](std::string_view known) { return Same(name, known); })) {
      continue;
    }
    *written = name;
    return lt;
  }
  return std::string_view::npos;
}

std::string InCaseOf(std::string_view written, std::string_view upperName) {
  std::string out(upperName);
  const bool lower = std::none_of(written.begin(), written.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (lower) {
    for (char &c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

std::optional<MeantClosing> FindMeantClosing(std::string_view text, size_t from, std::string_view upperName,
                                             std::string_view written) {
  size_t lt = text.find('<', from);
  // Comments and CDATA sections are the value's text, not markup.
  while (lt != std::string_view::npos) {
    if (text.compare(lt, 4, "<!--") == 0) {
      const size_t end = text.find("-->", lt + 4);
      if (end == std::string_view::npos) return std::nullopt;
      lt = text.find('<', end + 3);
    } else if (text.compare(lt, 9, "<![CDATA[") == 0) {
      const size_t end = text.find("]]>", lt + 9);
      if (end == std::string_view::npos) return std::nullopt;
      lt = text.find('<', end + 3);
    } else {
      break;
    }
  }
  const size_t limit = lt == std::string_view::npos ? text.size() : lt;
  // "/NAME>" without its '<', before any markup.
  for (size_t slash = text.find('/', from); slash != std::string_view::npos && slash < limit;
       slash = text.find('/', slash + 1)) {
    const size_t end = slash + 1 + upperName.size();
    if (end < text.size() && Same(text.substr(slash + 1, upperName.size()), upperName) && text[end] == '>') {
      return MeantClosing{slash, slash + 1, end, end, true, false};
    }
  }
  if (lt == std::string_view::npos || lt + 1 >= text.size() || text[lt + 1] != '/') return std::nullopt;
  size_t end = lt + 2;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  size_t gt = end;
  while (gt < text.size() && (text[gt] == ' ' || text[gt] == '\t' || text[gt] == '\r' || text[gt] == '\n')) ++gt;
  if (gt >= text.size() || text[gt] != '>') return std::nullopt;
  const std::string_view name = text.substr(lt + 2, end - lt - 2);
  const bool exact = Same(name, upperName) && gt == end;
  bool fits = Same(name, upperName) || OneSlipApart(name, upperName);
  if (!fits && written.size() == name.size()) {
    fits = std::equal(name.begin(), name.end(), written.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
  }
  if (!fits) return std::nullopt;
  return MeantClosing{lt, lt + 2, end, gt, false, exact};
}

// Markup in a value other than CDATA sections and comments (which are its text to the
// plug-in): a tag, or a '<' that begins none of those.
bool HoldsMarkup(std::string_view raw) {
  for (size_t lt = raw.find('<'); lt != std::string_view::npos; lt = raw.find('<', lt + 1)) {
    const bool cdata = raw.compare(lt, 9, "<![CDATA[") == 0, comment = raw.compare(lt, 4, "<!--") == 0;
    if (!cdata && !comment) return true;
    const size_t end = raw.find(cdata ? "]]>" : "-->", lt);
    if (end == std::string_view::npos) return true;
    lt = end;
  }
  return false;
}

size_t FindClosingMarker(std::string_view text, size_t from) {
  for (size_t i = text.find("</", from); i != std::string_view::npos; i = text.find("</", i + 2)) {
    if (i + 7 <= text.size() && Same(text.substr(i + 2, 4), "GAME") && text[i + 6] == '>') return i;
  }
  return std::string_view::npos;
}

}  // namespace quorvel::probe::lint
