// sse2_strlen.h - the memory floor of the Windows timer: the length of a text, found by
// scanning aligned blocks for its NUL with SSE2 (or AVX2, the widest plain scan).
#pragma once

#include <cstddef>

namespace quorvel::bench {

// The CPU must have SSE2.
size_t Sse2Strlen(const char *text);

// The same, reading no further than the block that holds text[limit - 1]: min(length,
// limit) for the part of a text that a call cannot help reading.
size_t Sse2Strnlen(const char *text, size_t limit);

// The same along the widest plain scan this CPU has (AVX2 where there is, else SSE2): the
// DLL's own path is wider than SSE2 on such a CPU, and its floor must be too.
size_t WidestStrlen(const char *text);
size_t WidestStrnlen(const char *text, size_t limit);
bool WidestIsAvx2();

}  // namespace quorvel::bench
