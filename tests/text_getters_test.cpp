// text_getters_test.cpp - maker, title, genre and the plain price: each reads its own
// element and hands it over unchanged.
#include <gtest/gtest.h>

#include "tests/support/field_case.h"
#include "tests/support/game_list.h"
#include "tests/support/japanese.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

const std::string kList = GameList(
    {Game("12345678", {{"TITLE", "Star Voyage"},
                       {"PUBLISHER", "Kitebird Soft"},
                       {"GENRE", "not read"},
                       {"SOURCEROM", "Shooting"},
                       {"IM2CRC", std::string("3,800") + jp::kYenUtf8}})});

class TextGetters : public ::testing::TestWithParam<const char *> {
 protected:
  // Each call goes through LoadPlugin, which loads a deliverable only once per process, so calling
  // plugin() repeatedly in a test costs nothing after the first load.
  const Plugin &plugin() const { return LoadPlugin(GetParam()); }
};

TEST_P(TextGetters, EachReadsItsOwnElement) {
  const Plugin &p = plugin();
  // The number before the expected text is the getter's result: for a fetch, the bytes written
  // without the NUL. "Star Voyage" gives 11.
  ExpectText(p.GetTitle, {"title", kList, "12345678", 0, 64, 11, "Star Voyage"});
  ExpectText(p.GetMaker, {"maker", kList, "12345678", 0, 64, 13, "Kitebird Soft"});
  // The GENRE element holds "not read" and is never consulted, because genre comes from SOURCEROM.
  ExpectText(p.GetGenre, {"genre is SOURCEROM", kList, "12345678", 0, 64, 8, "Shooting"});
}

TEST_P(TextGetters, SizeQueryAndCut) {
  const Plugin &p = plugin();
  // With outSize 0 the getter only reports the size needed, NUL included: 11 characters plus 1
  // gives 12.
  ExpectText(p.GetTitle, {"size query", kList, "12345678", 0, 0, 12, ""});
  // A buffer of 5 holds 4 characters and the NUL, so the result is 4 and the text is "Kite".
  ExpectText(p.GetMaker, {"cut to outSize - 1", kList, "12345678", 0, 5, 4, "Kite"});
  ExpectText(p.GetMaker, {"exactly fits", kList, "12345678", 0, 14, 13, "Kitebird Soft"});
  // A one-byte buffer has room for the NUL alone.
  ExpectText(p.GetGenre, {"outSize 1", kList, "12345678", 0, 1, 0, ""});
}

TEST_P(TextGetters, UnknownCrcWritesNothing) {
  const Plugin &p = plugin();
  // KeyNotFound (-512) is expected from all four text getters, and nothing may be written.
  for (QuorvelFieldGetter getter : {p.GetTitle, p.GetMaker, p.GetGenre, p.GetPrice})
    ExpectText(getter, {"unknown crc", kList, "0BADC0DE", 0, 64, -512, ""});
}

TEST_P(TextGetters, EmptyValueIsAnEmptySuccess) {
  const std::string list = GameList({Game("12345678", {{"TITLE", ""}, {"PUBLISHER", ""}})});
  ExpectText(plugin().GetTitle, {"empty title", list, "12345678", 0, 64, 0, ""});
  // An empty value still needs one byte for its NUL.
  ExpectText(plugin().GetMaker, {"empty maker, size query", list, "12345678", 0, 0, 1, ""});
}

// Every TEST_P above runs once against each deliverable.
INSTANTIATE_TEST_SUITE_P(Deliverables, TextGetters, ::testing::ValuesIn(kDeliverables));

TEST(PlainPrice, PassesThePriceAsStored) {
  const QuorvelFieldGetter getPrice = LoadPlugin("Quorvel").GetPrice;
  const std::string yen = jp::kYenSjis;
  // The list stores the yen sign in UTF-8, but the getter hands back code page 932 bytes: "3,800"
  // plus a 2-byte yen gives 7.
  ExpectText(getPrice, {"3,800 yen", kList, "12345678", 0, 64, 7, "3,800" + yen});
  ExpectText(getPrice, {"size query", kList, "12345678", 0, 0, 8, ""});
  const std::string empty = GameList({Game("12345678", {{"IM2CRC", ""}})});
  ExpectText(getPrice, {"empty price is not NoValue here", empty, "12345678", 0, 64, 0, ""});
}

}  // namespace
}  // namespace quorvel::test
