// list_line_text.cpp - the encoding a line is shown in.
#include "text/list_line_text.h"

#include "lint/lint_text.h"
#include "lookup/value_handover.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe {

std::string ListLineText(std::string_view line, bool listUtf8) {
  const bool validUtf8 = lint::FirstInvalidUtf8(line) == std::string_view::npos;
  if (lookup::IsAscii(line) || (validUtf8 && listUtf8)) return std::string(line);
  if (validUtf8) {
    const std::string cp932 = Cp932ToUtf8(line);
    return cp932.find("\xEF\xBF\xBD") == std::string::npos ? cp932 : std::string(line);
  }
  return Cp932ToUtf8(line);
}

}  // namespace quorvel::probe
