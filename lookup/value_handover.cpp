// value_handover.cpp - the ASCII test, eight bytes at a time.
#include "lookup/value_handover.h"

#include <cstdint>
#include <cstring>

namespace quorvel::lookup {

bool IsAscii(std::string_view value) {
  const char *p = value.data();
  size_t left = value.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if ((word & 0x8080808080808080u) != 0) return false;
  }
  for (; left > 0; ++p, --left) {
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  }
  return true;
}

}  // namespace quorvel::lookup
