// sse2_strlen.h - the memory floor of the Windows timer: the length of a text, found by
// scanning aligned 16-byte blocks for its NUL with SSE2.
#pragma once

#include <cstddef>

namespace quorvel::bench {

// The CPU must have SSE2.
size_t Sse2Strlen(const char *text);

}  // namespace quorvel::bench
