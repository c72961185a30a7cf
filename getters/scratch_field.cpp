// scratch_field.cpp - how a reshaping getter reads its element.
#include "scratch_field.h"

#include <cstdint>
#include <vector>

#include "columns/column_rules.h"
#include "getters/field_tags.h"
#include "lookup/extract_field.h"

namespace quorvel {

namespace {
constexpr size_t kScratchBytes = 1024;
// The size the lookup is told: the value bytes the column rules see, and the NUL.
constexpr int32_t kScratchOutSize = static_cast<int32_t>(columns::kScratchValueBytes) + 1;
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
