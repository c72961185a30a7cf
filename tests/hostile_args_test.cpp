// hostile_args_test.cpp - arguments a host should never pass, and lists no one should
// write: each has a stated result and none crashes or writes where it must not.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/field_case.h"
#include "tests/support/game_list.h"
#include "tests/support/host_buffer.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

// Shared by every test here; the sizeQuery values in kTextExports and the price sizes are worked
// out from this one entry.
const std::string kList = GameList({Game("12345678", {{"TITLE", "Title"},
                                                       {"PUBLISHER", "Maker"},
                                                       {"SOURCEROM", "Genre"},
                                                       {"IM2CRC", "1,980"},
                                                       {"IM1CRC", "2005\x94\x4E"},
                                                       {"LOCATION", "7"},
                                                       {"RELEASENUMBER", "12"},
                                                       {"SAVETYPE", "1999"}})},
                                   kSjisDeclaration);

struct TextExport {
  const char *name;
  // A pointer to the Plugin member, so that one loop can take the same getter from whichever
  // deliverable is loaded.
  QuorvelFieldGetter Plugin::*getter;
  int32_t sizeQuery;  // what a size query for the entry above returns
};

// Each size is the value plus its NUL: "Title", "Maker" and "Genre" give 6, location 7 gives "(J)"
// and so 4. GetPrice is left out because its size depends on the deliverable.
const TextExport kTextExports[] = {
    {"GetTitle", &Plugin::GetTitle, 6},     {"GetMaker", &Plugin::GetMaker, 6},
    {"GetGenre", &Plugin::GetGenre, 6},     {"GetSaleDate", &Plugin::GetSaleDate, 11},
    {"GetCountry", &Plugin::GetCountry, 4},
};

class Hostile : public ::testing::TestWithParam<const char *> {
 protected:
  const Plugin &plugin() const { return LoadPlugin(GetParam()); }
};

// A negative outSize, or a null out or *out with a non-zero outSize, cannot be written
// through: it is answered as a size query.
TEST_P(Hostile, UnwritableBuffersAreSizeQueries) {
  // "Quorvel" returns "1,980" plus its NUL, 6 bytes; the other deliverable removes the separator,
  // giving "1980" plus its NUL, 5 bytes.
  const int32_t priceSize = plugin().name == "Quorvel" ? 6 : 5;
  std::vector<TextExport> exports(std::begin(kTextExports), std::end(kTextExports));
  exports.push_back({"GetPrice", &Plugin::GetPrice, priceSize});
  for (const TextExport &e : exports) {
    SCOPED_TRACE(e.name);
    const QuorvelFieldGetter getter = plugin().*e.getter;
    // Each negative size, down to INT32_MIN, must return the size-query result, and the 16-byte
    // buffer must keep every byte it was filled with.
    for (int32_t outSize : {-1, -256, INT32_MIN}) {
      HostBuffer buffer(16);
      EXPECT_EQ(getter(kList.c_str(), "12345678", 0, buffer.out(), outSize), e.sizeQuery);
      EXPECT_TRUE(buffer.Untouched());
    }
    // A null out and a null *out with 64 both answer as a size query, and *out is left null.
    EXPECT_EQ(getter(kList.c_str(), "12345678", 0, nullptr, 64), e.sizeQuery);
    char *nullBuffer = nullptr;
    EXPECT_EQ(getter(kList.c_str(), "12345678", 0, &nullBuffer, 64), e.sizeQuery);
    EXPECT_EQ(nullBuffer, nullptr);
  }
  // These exports take no list, so the expected size is whatever their own size query returns;
  // every unwritable form must return that same number.
  for (QuorvelStringGetter getter : {plugin().GetPluginInfo, plugin().GetPluginAuthor}) {
    const int32_t size = getter(nullptr, 0);
    EXPECT_EQ(getter(nullptr, 64), size);
    char *nullBuffer = nullptr;
    EXPECT_EQ(getter(&nullBuffer, 64), size);
    HostBuffer buffer(8);
    EXPECT_EQ(getter(buffer.out(), -5), size);
    EXPECT_TRUE(buffer.Untouched());
  }
}

// A null list, a null CRC or both give -512, the same result as an unknown key, whether outSize is
// 0 or 64, and nothing is written.
TEST_P(Hostile, NullListOrCrcIsKeyNotFound) {
  std::vector<QuorvelFieldGetter> getters = {plugin().GetTitle,    plugin().GetMaker,
                                             plugin().GetGenre,    plugin().GetPrice,
                                             plugin().GetSaleDate, plugin().GetCountry,
                                             plugin().GetImgNum,   plugin().GetYear};
  for (QuorvelFieldGetter getter : getters) {
    for (int32_t outSize : {0, 64}) {
      HostBuffer buffer(64);
      EXPECT_EQ(getter(nullptr, "12345678", 0, buffer.out(), outSize), -512);
      EXPECT_EQ(getter(kList.c_str(), nullptr, 0, buffer.out(), outSize), -512);
      EXPECT_EQ(getter(nullptr, nullptr, 0, buffer.out(), outSize), -512);
      EXPECT_TRUE(buffer.Untouched());
    }
  }
}

// A list with no matching key gives -512; a key without the element gives -513, and so does text
// that ends inside the element's close tag; text that ends inside the key's close tag never
// matches, so it gives -512.
TEST_P(Hostile, ListsWithoutEntriesOrEnds) {
  const QuorvelFieldGetter title = plugin().GetTitle;
  ExpectText(title, {"no entry at all", "<DATAFILE></DATAFILE>", "12345678", 0, 64, -512, ""});
  ExpectText(title, {"only a key", "<ROMCRC>12345678</ROMCRC>", "12345678", 0, 64, -513, ""});
  ExpectText(title, {"text ends inside the close tag",
                     "<GAME><ROMCRC>12345678</ROMCRC><TITLE>x</TITL", "12345678", 0, 64, -513, ""});
  ExpectText(title, {"text ends inside the key", "<GAME><ROMCRC>12345678</ROMCR", "12345678", 0,
                     64, -512, ""});
  // Markup passed as the CRC must not match the list's own tags as a key.
  ExpectText(title, {"a crc full of markup", kList, "<GAME>", 0, 64, -512, ""});
}

TEST_P(Hostile, ValueFarLongerThanTheBuffer) {
  const std::string value(1 << 20, 'x');
  const std::string list = GameList({Game("12345678", {{"TITLE", value}})});
  // The size query returns 1048576 + 1; a fetch into 256 bytes keeps 255 bytes plus the NUL.
  ExpectText(plugin().GetTitle, {"1 MiB title, size query", list, "12345678", 0, 0, (1 << 20) + 1, ""});
  ExpectText(plugin().GetTitle, {"1 MiB title into 256 bytes", list, "12345678", 0, 256, 255,
                                 std::string(255, 'x')});
}

TEST_P(Hostile, MalformedUtf8NeverBreaksTheCopyRule) {
  // Every byte value after every lead byte: whatever the conversion makes of it, the
  // result obeys the copy rule and nothing is written past outSize.
  for (int lead : {0xC2, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF8, 0x80, 0xFF}) {
    // Starting at 1 and stepping by 3 covers 1, 4, ..., 253 and never uses 0, so no NUL ends the
    // value before "ab".
    for (int next = 1; next < 256; next += 3) {
      std::string value;
      value += static_cast<char>(lead);
      value += static_cast<char>(next);
      const std::string list = GameList({Game("12345678", {{"TITLE", value + "ab"}})});
      for (int32_t outSize : {0, 1, 2, 3, 64}) {
        const Call call = CallGetter(plugin().GetTitle, list, "12345678", 0, outSize);
        // ASSERT stops at the first bad pair instead of reporting every later combination; the
        // streamed values name the lead byte, the next byte and outSize that failed.
        ASSERT_GE(call.result, 0);
        ASSERT_EQ(CheckCopyRule(call, outSize), "") << lead << " " << next << " " << outSize;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Hostile, ::testing::ValuesIn(kDeliverables));

}  // namespace
}  // namespace quorvel::test
