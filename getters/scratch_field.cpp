// scratch_field.cpp - the scratch read and the number parsing shared by the reshaping getters.
#include "scratch_field.h"

#include <cstdint>
#include <limits>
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

int32_t LeadingInteger(std::string_view text) {
  size_t i = 0;
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t magnitude = 0;
  const int64_t cap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > cap) magnitude = cap;
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  return magnitude > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(magnitude);
}

}  // namespace quorvel
