// html_text.cpp - references for markup characters and controls.
#include "report/html_text.h"

#include "text/cp932_to_utf8.h"
#include "text/terminal_text.h"

namespace quorvel::probe::report {
namespace {

void AppendReference(unsigned value, std::string *out) { *out += "&#" + std::to_string(value) + ";"; }

void AppendMarkupSafe(char c, std::string *out) {
  switch (c) {
    case '&': *out += "&amp;"; break;
    case '<': *out += "&lt;"; break;
    case '>': *out += "&gt;"; break;
    case '"': *out += "&quot;"; break;
    case '\'': *out += "&#39;"; break;
    default: out->push_back(c);
  }
}

}  // namespace

std::string HtmlText(std::string_view bytes) {
  const std::string shown = EscapeControls(SanitizeUtf8(bytes));
  std::string out;
  out.reserve(shown.size() + shown.size() / 8);
  for (char c : shown) AppendMarkupSafe(c, &out);
  return out;
}

std::string HtmlAttribute(std::string_view bytes) {
  const std::string text = SanitizeUtf8(bytes);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      out += "&#65533;";
    } else if (byte < 0x20 || byte == 0x7F) {
      // A CR or a tab written as itself would be changed by the parser (CR LF to LF).
      AppendReference(byte, &out);
    } else {
      AppendMarkupSafe(c, &out);
    }
  }
  return out;
}

}  // namespace quorvel::probe::report
