// encoding_fix.cpp - the declaration added or its encoding changed.
#include "lint/encoding_fix.h"

#include <algorithm>
#include <string>

#include "lint/entry_reader.h"
#include "lint/lint_text.h"

namespace quorvel::probe::lint {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The line end the list uses, for a line put in front of it.
std::string_view LineEnd(std::string_view text) {
  const size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\n";
  if (text[at] == '\n') return "\n";
  return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

struct Declaration {
  size_t begin = 0, end = 0;           // "<?xml" up to after its "?>"
  size_t valueBegin = 0, valueEnd = 0; // the encoding's value between its quotes; 0, 0 for none
};

// The declaration at the very top (after a byte-order mark and white space).
std::optional<Declaration> TopDeclaration(std::string_view text) {
  size_t at = text.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
  while (at < text.size() && IsXmlSpace(text[at])) ++at;
  if (text.substr(at, 5) != "<?xml") return std::nullopt;
  const size_t close = text.find("?>", at);
  if (close == std::string_view::npos) return std::nullopt;
  Declaration declaration{at, close + 2};
  const std::string_view inside = text.substr(at, close - at);
  for (size_t name = inside.find("encoding"); name != std::string_view::npos; name = inside.find("encoding", name + 1)) {
    size_t k = name + 8;
    while (k < inside.size() && IsXmlSpace(inside[k])) ++k;
    if (k >= inside.size() || inside[k] != '=') continue;
    ++k;
    while (k < inside.size() && IsXmlSpace(inside[k])) ++k;
    if (k >= inside.size() || (inside[k] != '"' && inside[k] != '\'')) continue;
    const size_t quoteEnd = inside.find(inside[k], k + 1);
    if (quoteEnd == std::string_view::npos) continue;
    declaration.valueBegin = at + k + 1;
    declaration.valueEnd = at + quoteEnd;
    break;
  }
  return declaration;
}

bool NamesUtf8(std::string_view text) { return FindUtf8Name(text) != std::string_view::npos; }

}  // namespace

bool FixesEncoding(const ListFacts &facts) {
  if (!facts.Mismatch()) return false;
  if (facts.bom) return true;
  const size_t more = std::max(facts.utf8Values, facts.otherValues);
  const size_t fewer = std::min(facts.utf8Values, facts.otherValues);
  return more >= 2 * fewer;
}

ValueEncoding ValuesEncoding(const ListFacts &facts) {
  const bool utf8 = FixesEncoding(facts) ? facts.BytesUtf8() : facts.pluginUtf8;
  if (facts.Mismatch() && !FixesEncoding(facts)) return ValueEncoding::kOwn;
  return utf8 ? ValueEncoding::kUtf8 : ValueEncoding::kCp932;
}

std::optional<Edit> DeclarationFix(std::string_view text, const ListFacts &facts) {
  if (!FixesEncoding(facts)) return std::nullopt;
  const size_t top = text.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
  const std::optional<Declaration> declaration = TopDeclaration(text);
  const std::string_view wanted = facts.BytesUtf8() ? "UTF-8" : "Shift_JIS";
  if (declaration && declaration->valueEnd != 0) {
    // Its encoding named: that name is the one to change, if nothing else in it says UTF-8.
    const std::string_view inside = text.substr(declaration->begin, declaration->end - declaration->begin);
    const std::string_view value = text.substr(declaration->valueBegin, declaration->valueEnd - declaration->valueBegin);
    const bool utf8Elsewhere = NamesUtf8(inside) && !NamesUtf8(value);
    if (!utf8Elsewhere && (facts.BytesUtf8() || facts.why == ListFacts::Why::kDeclaration)) {
      return Edit{declaration->valueBegin, declaration->valueEnd, std::string(wanted)};
    }
  } else if (declaration && facts.BytesUtf8()) {
    // <?xml version="1.0"?>: the encoding goes in before its "?>".
    return Edit{declaration->end - 2, declaration->end - 2, " encoding=\"UTF-8\""};
  }
  if (!facts.BytesUtf8() && facts.why == ListFacts::Why::kDeclaration) return std::nullopt;
  // None at the top, or one that comes after the "UTF-8" that decides: a declaration of
  // its own, first, on a line of its own.
  std::string line = "<?xml version=\"1.0\" encoding=\"" + std::string(wanted) + "\"?>";
  line += LineEnd(text);
  return Edit{top, top, line};
}

}  // namespace quorvel::probe::lint
