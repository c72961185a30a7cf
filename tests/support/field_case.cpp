// field_case.cpp - checking one row of a getter's table.
#include "field_case.h"

#include <gtest/gtest.h>

#include "tests/support/host_buffer.h"

namespace quorvel::test {

namespace {
// Bytes outside printable ASCII are shown as \xHH, so byte differences stay visible in failure
// messages. For example, 0x89 shows as "\x89".
std::string Printable(const std::string &bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
    }
  }
  return shown;
}
}  // namespace

void ExpectText(QuorvelFieldGetter getter, const FieldCase &c) {
  SCOPED_TRACE(c.what);
  const Call call = CallGetter(getter, c.list, c.crc.c_str(), c.crcKind, c.outSize);
  EXPECT_EQ(call.result, c.result);
  EXPECT_EQ(CheckCopyRule(call, c.outSize), "");
  // The text is compared only for successful fetches. Size queries and failures are covered by
  // CheckCopyRule.
  if (call.result >= 0 && c.outSize > 0) {
    EXPECT_EQ(Printable(call.text), Printable(c.text));
  }
}

void ExpectNumber(QuorvelFieldGetter getter, const FieldCase &c) {
  SCOPED_TRACE(c.what);
  // Each of the three sizes must give the same result and leave every byte, canaries included,
  // unchanged.
  for (int32_t outSize : {0, 1, 256}) {
    const Call call = CallGetter(getter, c.list, c.crc.c_str(), c.crcKind, outSize);
    EXPECT_EQ(call.result, c.result) << "outSize " << outSize;
    EXPECT_TRUE(call.untouched) << "outSize " << outSize;
  }
}

}  // namespace quorvel::test
