// checks_entities.cpp - entities: references the plug-in decodes otherwise than meant.
#include "lint/checks_entities.h"

#include <cctype>

#include "lint/lint_text.h"

namespace quorvel::probe::lint {

// One of the five entities without its ';' ("&amp Jerry"), which the plug-in leaves as
// written: its offset or npos, *length its length.
size_t UnterminatedEntity(std::string_view raw, size_t *length) {
  static constexpr std::string_view kNames[] = {"&amp", "&lt", "&gt", "&quot", "&apos"};
  for (size_t i = raw.find('&'); i != std::string_view::npos; i = raw.find('&', i + 1)) {
    for (std::string_view name : kNames) {
      if (raw.substr(i, name.size()) != name) continue;
      const size_t after = i + name.size();
      if (after < raw.size() && (raw[after] == ';' || std::isalnum(static_cast<unsigned char>(raw[after])))) continue;
      *length = name.size();
      return i;
    }
  }
  return std::string_view::npos;
}

// "&amp;" followed by an entity's name: escaped twice.
size_t DoubleEscape(std::string_view raw, size_t *length) {
  static constexpr std::string_view kNames[] = {"amp;", "lt;", "gt;", "quot;", "apos;", "#"};
  for (size_t i = raw.find("&amp;"); i != std::string_view::npos; i = raw.find("&amp;", i + 1)) {
    for (std::string_view name : kNames) {
      if (raw.substr(i + 5, name.size()) == name) {
        const size_t semicolon = raw.find(';', i + 5);
        *length = (semicolon != std::string_view::npos && semicolon - i <= 16 ? semicolon + 1 : i + 5 + name.size()) - i;
        return i;
      }
    }
  }
  return std::string_view::npos;
}

}  // namespace quorvel::probe::lint
