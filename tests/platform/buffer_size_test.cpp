// buffer_size_test.cpp - the conversion's buffer sizes at the edge of what 32 and 64 bits
// can hold. Nothing is allocated: a size that fits is the exact product, one that does
// not throws std::bad_alloc instead of wrapping into a small buffer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/buffer_size.h"

namespace quorvel::platform {
namespace {

enum class Buffer { kWide, kAnsi };

template <typename Size>
struct Case {
  const char *what;
  Buffer buffer;
  Size count;
  std::optional<Size> bytes;  // none: the size cannot be represented
};

template <typename Size>
void ExpectSizes(const std::vector<Case<Size>> &cases) {
  for (const Case<Size> &c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", count " + std::to_string(c.count));
    auto size = [&] {
      return c.buffer == Buffer::kWide ? WideBufferBytes<Size>(c.count)
                                       : AnsiBufferBytes<Size>(c.count);
    };
    if (c.bytes) {
      EXPECT_EQ(size(), *c.bytes);
    } else {
      EXPECT_THROW(size(), std::bad_alloc);
    }
  }
}

TEST(BufferSizeTest, ThirtyTwoBits) {
  using Size = std::uint32_t;
  ExpectSizes<Size>({
      {"a failed size question still gets the spare bytes", Buffer::kWide, 0, 40},
      {"the terminator alone", Buffer::kWide, 1, 48},
      {"the last count whose wide buffer fits", Buffer::kWide, 536870906, 4294967288u},
      {"8n + 40 is exactly 2^32", Buffer::kWide, 536870907, std::nullopt},
      {"the 'a' title of 536,870,907 bytes with its terminator", Buffer::kWide, 536870908,
       std::nullopt},
      {"8n alone wraps to 0", Buffer::kWide, 0x20000000, std::nullopt},
      {"the largest count", Buffer::kWide, 0xFFFFFFFF, std::nullopt},
      {"ANSI: a failed size question", Buffer::kAnsi, 0, 40},
      {"ANSI: the last count that fits", Buffer::kAnsi, 1073741813, 4294967292u},
      {"ANSI: 4m + 40 is exactly 2^32", Buffer::kAnsi, 1073741814, std::nullopt},
      {"ANSI: 4m alone wraps to 0", Buffer::kAnsi, 0x40000000, std::nullopt},
      {"ANSI: the largest count", Buffer::kAnsi, 0xFFFFFFFF, std::nullopt},
  });
}

TEST(BufferSizeTest, SixtyFourBits) {
  using Size = std::uint64_t;
  ExpectSizes<Size>({
      {"past the 32-bit limit", Buffer::kWide, 536870907, 4294967296u},
      {"the last count whose wide buffer fits", Buffer::kWide, 2305843009213693946u,
       18446744073709551608u},
      {"8n + 40 is exactly 2^64", Buffer::kWide, 2305843009213693947u, std::nullopt},
      {"the largest count", Buffer::kWide, UINT64_MAX, std::nullopt},
      {"ANSI: past the 32-bit limit", Buffer::kAnsi, 1073741814, 4294967296u},
      {"ANSI: the last count that fits", Buffer::kAnsi, 4611686018427387893u,
       18446744073709551612u},
      {"ANSI: 4m + 40 is exactly 2^64", Buffer::kAnsi, 4611686018427387894u, std::nullopt},
  });
}

// The build's own size_t, as the conversion uses it: in a 32-bit process the first
// count that does not fit must be refused, elsewhere it is an ordinary size.
TEST(BufferSizeTest, ThisBuildsSizeT) {
  const std::size_t count = 536870907;
  if (sizeof(std::size_t) == 4) {
    EXPECT_THROW(WideBufferBytes(count), std::bad_alloc);
  } else {
    EXPECT_EQ(static_cast<std::uint64_t>(WideBufferBytes(count)), 4294967296u);
  }
  EXPECT_EQ(WideBufferBytes(std::size_t{536870906}), std::size_t{4294967288u});
}

}  // namespace
}  // namespace quorvel::platform
