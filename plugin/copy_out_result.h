// copy_out_result.h - the one rule by which a text result reaches the host's buffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

// True when the call only asks for a size: outSize 0, and also the arguments that
// cannot be written through (a negative outSize, a null out or *out), which we answer
// the same way instead of crashing the host.
bool IsSizeQuery(char **out, int32_t outSize) noexcept;

// Size query: writes nothing, returns value.size() + 1. Otherwise copies the value,
// cut to outSize - 1 bytes if it does not fit, and a NUL into *out, and returns the
// number of bytes copied before the NUL. Bytes, not characters: a cut may end on the
// lead byte of a double-byte character.
int32_t CopyOutResult(std::string_view value, char **out, int32_t outSize) noexcept;

}  // namespace quorvel
