// sse2_strlen.h - the memory floor of the Windows timer: the length of a text, found by
// scanning aligned 16-byte blocks for its NUL with SSE2.
#pragma once

#include <cstddef>

namespace quorvel::bench {

// The CPU must have SSE2.
size_t Sse2Strlen(const char *text);

// The same, reading no further than the block that holds text[limit - 1]: min(length,
// limit) for the part of a text that a call cannot help reading.
size_t Sse2Strnlen(const char *text, size_t limit);

}  // namespace quorvel::bench
