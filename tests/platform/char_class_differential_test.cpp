// char_class_differential_test.cpp - the release-number first-byte table against Windows.
//
// StartsWithLetterOrDigit is the Windows build's own (mbstowcs under msvcrt's "C" locale,
// IsCharAlphaNumericW); the table must agree for every first byte, whatever follows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/char_class.h"
#include "tests/platform/hex.h"

namespace quorvel::platform {
namespace {

TEST(ReleaseLeadAgainstWindowsTest, EveryFirstByteWithDifferentFollowers) {
  // Followers that a run time could refuse or join to the first byte: none, ASCII, a
  // code-page-932 trail byte, bytes above 0x7F, and text longer than the 40 characters
  // the Windows build converts.
  const std::string longText = std::string(60, '9') + "\xFF";
  const char *const followers[] = {"",     "0",    "A",    "\x40",     "\x7F",          "\x80",
                                   "\xA0", "\xFC", "\xFF", "\x82\xA0", longText.c_str()};
  size_t compared = 0, differences = 0;
  for (int first = 1; first < 256; ++first) {
    for (const char *follower : followers) {
      const std::string text = static_cast<char>(first) + std::string(follower);
      ++compared;
      const bool windows = StartsWithLetterOrDigit(text.c_str());
      if (StartsWithLetterOrDigitPortable(text.c_str()) == windows) continue;
      ++differences;
      ADD_FAILURE() << test::Hex(text.substr(0, 4)) << ": Windows says " << windows;
    }
  }
  std::printf("release-number first bytes: %zu texts compared, %zu differences\n", compared,
              differences);
}

}  // namespace
}  // namespace quorvel::platform
