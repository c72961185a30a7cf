// json_text.cpp - JSON strings for the doctor's machine formats.
#include "formats/json_text.h"

#include <cstdio>

#include "lint/lint_text.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  out.reserve(utf8.size() + 2);
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string ReplacementText(std::string_view listBytes) {
  if (lint::FirstInvalidUtf8(listBytes) == std::string_view::npos) return std::string(listBytes);
  return Cp932ToUtf8(listBytes);
}

}  // namespace quorvel::probe
