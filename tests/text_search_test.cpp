// text_search_test.cpp - in-place, case-folding searches and their bounds.
#include <gtest/gtest.h>

#include <string>

#include "lookup/key_search.h"
#include "lookup/text_search.h"

namespace quorvel::lookup {
namespace {

TEST(TextSearch, ForwardFoldsTextCaseAndHonoursTheLimit) {
  const char *text = "<game><Title>x</title><GAME>";
  EXPECT_EQ(FindForward(text, 0, "<GAME>"), 0u);
  EXPECT_EQ(FindForward(text, 1, "<GAME>"), 22u);
  EXPECT_EQ(FindForward(text, 0, "</TITLE>"), 14u);
  EXPECT_EQ(FindForward(text, 0, "</TITLE>", 22), 14u);  // ends exactly at the limit
  EXPECT_EQ(FindForward(text, 0, "</TITLE>", 21), kNotFound);
  EXPECT_EQ(FindForward(text, 0, "TITLE"), 7u);           // a letter as first byte
  EXPECT_EQ(FindForward(text, 0, "<game>"), kNotFound);   // patterns are upper case
  EXPECT_EQ(FindForward(text, 23, "<GAME>"), kNotFound);
}

TEST(TextSearch, BackwardStartsAtItsPosition) {
  const char *text = "<GAME>a<GAME>b";
  EXPECT_EQ(FindBackward(text, 7, "<GAME>"), 7u);
  EXPECT_EQ(FindBackward(text, 6, "<GAME>"), 0u);
  EXPECT_EQ(FindBackward(text, 13, "<GAME>"), 7u);  // would not fit: tried and refused
  EXPECT_EQ(FindBackward("abc", 2, "<GAME>"), kNotFound);
}

TEST(TextSearch, Utf8DeclarationStopsAtTheFirstEndOfDeclaration) {
  EXPECT_TRUE(DeclaresUtf8("<?xml encoding=\"UTF-8\"?>"));
  EXPECT_TRUE(DeclaresUtf8("<?xml encoding=\"utf-8\"?>"));
  EXPECT_TRUE(DeclaresUtf8("no declaration at all, uTf-8 later"));
  EXPECT_FALSE(DeclaresUtf8("<?xml?>UTF-8"));
  EXPECT_FALSE(DeclaresUtf8("<?xml encoding=\"UTF8\"?>"));
  EXPECT_FALSE(DeclaresUtf8(""));
  EXPECT_FALSE(DeclaresUtf8("UTF-"));
  EXPECT_FALSE(DeclaresUtf8("-8"));
  EXPECT_TRUE(DeclaresUtf8("UTF-8"));                   // at the very start and end
  EXPECT_TRUE(DeclaresUtf8("--UTF-8-?>"));              // dashes before and after
  EXPECT_FALSE(DeclaresUtf8("UTF-?>8"));                // cut by the end of the declaration
  EXPECT_TRUE(DeclaresUtf8(("x" + std::string(70000, '-') + "utf-8").c_str()));
}

TEST(KeySearch, PaddedFormWinsWhereverItStands) {
  const char *text = "<R>ABCD</ROMCRC><R>00ABCD</ROMCRC><R>ABCD</ROMCRC>";
  const KeyMatch both = FindKey(text, {">00ABCD</ROMCRC>", ">ABCD</ROMCRC>"});
  EXPECT_EQ(both.pos, 18u);
  EXPECT_EQ(both.length, 16u);
  const KeyMatch plain = FindKey(text, {">0000ABCD</ROMCRC>", ">ABCD</ROMCRC>"});
  EXPECT_EQ(plain.pos, 2u);
  EXPECT_EQ(plain.length, 14u);
  EXPECT_EQ(FindKey(text, {">X</ROMCRC>", ">X</ROMCRC>"}).pos, kNotFound);
  EXPECT_EQ(FindKey("<r>abcd</romcrc>", {">ABCD</ROMCRC>", ">ABCD</ROMCRC>"}).pos, 2u);
}

}  // namespace
}  // namespace quorvel::lookup
