// copy_out_result.cpp - the result-copy rule shared by every text export.
#include "copy_out_result.h"

#include <cstring>
#include <limits>

namespace quorvel {

bool IsSizeQuery(char **out, int32_t outSize) noexcept {
  return outSize <= 0 || out == nullptr || *out == nullptr;
}

int32_t CopyOutResult(std::string_view value, char **out, int32_t outSize) noexcept {
  // Values come from a 32-bit host's text; one longer than INT32_MAX - 1 cannot be
  // reported, so the size is clamped rather than wrapped into a negative code.
  const size_t maxLength = static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 1;
  const size_t length = value.size() < maxLength ? value.size() : maxLength;
  if (IsSizeQuery(out, outSize)) return static_cast<int32_t>(length + 1);
  const size_t room = static_cast<size_t>(outSize) - 1;
  const size_t copied = length < room ? length : room;
  std::memcpy(*out, value.data(), copied);
  (*out)[copied] = '\0';
  return static_cast<int32_t>(copied);
}

}  // namespace quorvel
