// scratch_field.h - how a reshaping getter reads its element.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

struct ScratchField {
  int32_t code;      // what the lookup returned: a length or a negative result code
  std::string text;  // the element's text, at most 254 bytes; empty on a negative code
};

// Reads fieldTag of the entry into a 1024-byte zero-filled scratch buffer, telling the
// lookup that it holds 255 bytes: a longer value arrives cut to its first 254 bytes.
ScratchField ReadScratchField(const char *listText, const char *crc, int32_t crcKind,
                              std::string_view fieldTag);

}  // namespace quorvel
