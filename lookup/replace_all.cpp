// replace_all.cpp - left-to-right replacement that never rescans what it inserted.
#include "replace_all.h"

namespace quorvel {

void ReplaceAll(std::string &text, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty()) return;  // would never advance
  for (size_t pos = 0; (pos = text.find(pattern, pos)) != std::string::npos;) {
    text.replace(pos, pattern.size(), replacement);
    pos += replacement.size();
  }
}

}  // namespace quorvel
