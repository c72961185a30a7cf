// identity_test.cpp - version, author credit and description of both deliverables,
// and the result-copy rule on them.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/host_buffer.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

// The expected description bytes for "Quorvel"; the other deliverable returns these followed by
// kNumericSuffix, as description() chooses.
const std::string kDescription =
    "Harnet\x8E\x81\x82\xCC"
    "Trevassa\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x8A\x83\x6C\x81\x5B\x83\x80\x83\x66"
    "\x81\x5B\x83\x5E\x82\xF0\x94\x71\x8E\xD8\x82\xB5\x82\xDC\x82\xB7\x81\x42";
const std::string kNumericSuffix = "\x28\x89\xBF\x8A\x69\x90\x94\x92\x6C\x89\xBB\x29";

class Identity : public ::testing::TestWithParam<const char *> {
 protected:
  const Plugin &plugin() const { return LoadPlugin(GetParam()); }
  std::string description() const {
    return plugin().name == "Quorvel" ? kDescription : kDescription + kNumericSuffix;
  }
};

TEST_P(Identity, VersionIs101) { EXPECT_EQ(plugin().GetPluginVersion(), 101); }

TEST_P(Identity, DescriptionFollowsTheCopyRule) {
  const std::string text = description();
  const int32_t length = static_cast<int32_t>(text.size());
  // The 12-byte kNumericSuffix accounts for the difference, since 66 - 54 = 12.
  ASSERT_EQ(length, plugin().name == "Quorvel" ? 54 : 66);
  struct Case {
    int32_t outSize;
    int32_t result;
    std::string written;
  };
  // The cut counts bytes, not characters: an outSize of n keeps n - 1 bytes and returns n - 1, and
  // any buffer of length + 1 or more returns the whole text.
  const Case cases[] = {
      {0, length + 1, ""},                        // size query
      {1, 0, ""},                                 // only the NUL
      {10, 9, std::string("Harnet\x8E\x81\x82")}, // cut after the lead byte of の
      {length, length - 1, text.substr(0, length - 1)},
      {length + 1, length, text},
      {length + 50, length, text},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.outSize);
    const Call call = CallString(plugin().GetPluginInfo, c.outSize);
    EXPECT_EQ(call.result, c.result);
    EXPECT_EQ(CheckCopyRule(call, c.outSize), "");
    // With outSize 0 there is no buffer to read, so CheckCopyRule alone covers that case.
    if (c.outSize > 0) {
      EXPECT_EQ(call.text, c.written);
    }
  }
}

TEST_P(Identity, AuthorIsHandleDashHostInAscii) {
  // The size query's result counts the NUL, so a fetch with exactly that many bytes must return
  // one less.
  const Call sized = CallString(plugin().GetPluginAuthor, 0);
  ASSERT_GT(sized.result, 4);
  const Call call = CallString(plugin().GetPluginAuthor, sized.result);
  EXPECT_EQ(call.result, sized.result - 1);
  EXPECT_EQ(CheckCopyRule(call, sized.result), "");
  EXPECT_NE(call.text.find(" - "), std::string::npos);
  // Every byte must be below 0x80.
  for (unsigned char c : call.text) EXPECT_LT(c, 0x80);
  // The same credit in both deliverables.
  EXPECT_EQ(call.text, CallString(LoadPlugin("Quorvel").GetPluginAuthor, 200).text);
  // Cut like any other text.
  const Call cut = CallString(plugin().GetPluginAuthor, 3);
  // outSize 3 leaves room for 2 bytes plus the NUL, the same cut rule as the description.
  EXPECT_EQ(cut.result, 2);
  EXPECT_EQ(cut.text, call.text.substr(0, 2));
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Identity, ::testing::ValuesIn(kDeliverables));

}  // namespace
}  // namespace quorvel::test
