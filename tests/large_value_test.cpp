// large_value_test.cpp - a title of half a gibibyte through the real DLL, in a 32-bit
// process that may use 4 GiB of address space (linked large-address-aware).
//
// The title is "星" and 536,870,906 bytes of 'a', in a list declared UTF-8: not ASCII, so
// the lookup must convert it (a value of ASCII alone is handed over as it is and never
// reaches the conversion). With its terminator it is 536,870,908 UTF-16 units, for which
// the conversion's wide buffer of 8n + 40 bytes is 2^32 + 8. Computed in a 32-bit size_t
// that wrapped to 8 bytes, and MultiByteToWideChar wrote the whole title into them. No
// 32-bit process can have such a buffer, so the answer is NoValue; one that could would
// give the exact size of the converted title ("星" is two bytes in code page 932). Either
// way nothing is written and the host lives.
//
// It needs about 1 GiB (the list and the conversion's copy of the value) and a few seconds
// under Wine, and only a 32-bit Windows process has the size_t in which the size wraps:
// everywhere else it skips.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "tests/support/game_list.h"
#include "tests/support/host_buffer.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

// U+661F in UTF-8, one UTF-16 unit, and in code page 932.
constexpr const char kStarUtf8[] = "\xE6\x98\x9F";
constexpr const char kStarCp932[] = "\x90\xAF";
constexpr size_t kFillerBytes = 536870906;
constexpr size_t kConvertedBytes = sizeof kStarCp932 - 1 + kFillerBytes;
constexpr const char *kCrc = "0A1B2C3D";

#if defined(_WIN32)
constexpr bool kWindows = true;
constexpr bool kThirtyTwoBitWindows = sizeof(void *) == 4;

// Without the flag the process has 2 GiB, and the test would say more about the
// address space than about the plug-in.
bool LinkedLargeAddressAware() {
  const auto *base = reinterpret_cast<const unsigned char *>(GetModuleHandleW(nullptr));
  const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
  const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
  return (nt->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE) != 0;
}
#else
constexpr bool kWindows = false;
constexpr bool kThirtyTwoBitWindows = false;
#endif

// A list declared UTF-8 with one entry whose title is "星" and kFillerBytes of 'a', in a
// single allocation: building it from pieces would need several copies of the title at
// once.
std::string ListWithHugeTitle() {
  const std::string small = GameList({Game(kCrc, {{"TITLE", "@"}})});
  const size_t at = small.find('@');
  std::string list;
  list.reserve(small.size() - 1 + sizeof kStarUtf8 - 1 + kFillerBytes);
  list.append(small, 0, at)
      .append(kStarUtf8)
      .append(kFillerBytes, 'a')
      .append(small, at + 1, std::string::npos);
  return list;
}

TEST(LargeValue, HalfGibibyteTitleGivesNoValueOrItsSizeAndWritesNothingElse) {
  if (!kThirtyTwoBitWindows) {
    GTEST_SKIP() << "only a 32-bit Windows process has the 32-bit size_t in which the "
                    "conversion's buffer size wraps; this is a "
                 << 8 * sizeof(void *) << "-bit " << (kWindows ? "Windows" : "native") << " build";
  }
#if defined(_WIN32)
  ASSERT_TRUE(LinkedLargeAddressAware()) << "link this program with --large-address-aware";
#endif
  std::string list;
  try {
    list = ListWithHugeTitle();
  } catch (const std::bad_alloc &) {
    GTEST_SKIP() << "this machine cannot give the test the 512 MiB of its list";
  }
  // The two deliverables share the lookup and the conversion; one of them is enough for
  // a test that costs seconds per call.
  const Plugin &plugin = LoadPlugin("Quorvel");

  struct Request {
    const char *what;
    int32_t outSize;
    int32_t resultIfMemoryCanBeHad;
  };
  const Request requests[] = {
      {"size query", 0, static_cast<int32_t>(kConvertedBytes + 1)},
      {"fetch into 16 bytes", 16, 15},
  };
  for (const Request &r : requests) {
    SCOPED_TRACE(r.what);
    const Call call = CallGetter(plugin.GetTitle, list, kCrc, 0, r.outSize);
    EXPECT_TRUE(call.result == QUORVEL_NO_VALUE || call.result == r.resultIfMemoryCanBeHad)
        << "result " << call.result;
    EXPECT_EQ(CheckCopyRule(call, r.outSize), "");
    if (call.result >= 0 && r.outSize > 0) {
      EXPECT_EQ(call.text, kStarCp932 + std::string(13, 'a'));
    }
  }
}

}  // namespace
}  // namespace quorvel::test
