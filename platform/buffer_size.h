// buffer_size.h - sizes of the buffers that grow with a value, in arithmetic that cannot wrap.
//
// A 32-bit host has a 32-bit size_t. There the conversion's wide buffer of 8n + 40 bytes
// wraps once a value reaches 536,870,907 UTF-16 units, and a wrapped size is a small
// buffer that the conversion then writes the whole value into. A size that cannot be
// represented is memory that cannot be had: std::bad_alloc, which the export guard turns
// into NoValue before anything reaches the host's buffer.
//
// Size is a parameter so that the 32-bit limits can be tested in any build.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

namespace quorvel::platform {

// factor * count + extra, or std::bad_alloc when Size cannot hold it.
template <typename Size = std::size_t>
Size GrowingBufferBytes(Size count, Size factor, Size extra) {
  static_assert(std::is_unsigned_v<Size> && sizeof(Size) >= sizeof(unsigned),
                "unsigned arithmetic that is not promoted to int");
  const Size most = std::numeric_limits<Size>::max();
  if (factor != 0 && count > (most - extra) / factor) throw std::bad_alloc();
  return factor * count + extra;
}

// The wide buffer of the UTF-8 to ANSI conversion: 8 bytes for each UTF-16 unit that
// MultiByteToWideChar asks for (terminator included), and 40 to spare.
template <typename Size = std::size_t>
Size WideBufferBytes(Size units) {
  return GrowingBufferBytes<Size>(units, 8, 40);
}

// The ANSI buffer: 4 bytes for each byte that WideCharToMultiByte asks for (terminator
// included), and 40 to spare.
template <typename Size = std::size_t>
Size AnsiBufferBytes(Size bytes) {
  return GrowingBufferBytes<Size>(bytes, 4, 40);
}

}  // namespace quorvel::platform
