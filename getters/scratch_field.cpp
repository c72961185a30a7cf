// scratch_field.cpp - how a reshaping getter reads its element.
#include "scratch_field.h"

#include <cstdint>
#include <vector>

#include "getters/field_tags.h"
#include "lookup/extract_field.h"

namespace quorvel {

namespace {
constexpr size_t kScratchBytes = 1024;
constexpr int32_t kScratchOutSize = 255;
}  // namespace

ScratchField ReadScratchField(const char *listText, const char *crc, int32_t crcKind,
                              std::string_view fieldTag) {
  std::vector<char> scratch(kScratchBytes, '\0');
  char *buffer = scratch.data();
  const int32_t code =
      ExtractField(listText, crc, crcKind, &buffer, kScratchOutSize, fieldTag, tags::kKey, tags::kEntry);
  return {code, std::string(scratch.data())};
}

}  // namespace quorvel
