// list_scan_test.cpp - finding the key elements' texts and the list's encoding.
#include <gtest/gtest.h>

#include "host/list_scan.h"

namespace quorvel::probe {
namespace {

TEST(FindKeyTexts, Table) {
  struct Case {
    const char *what;
    std::string text;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"two entries", "<GAME><ROMCRC>1A</ROMCRC></GAME><GAME><ROMCRC>2B</ROMCRC></GAME>", {"1A", "2B"}},
      {"any letter case", "<game><romcrc>ab</RomCrc><Game><ROMcrc>CD</romCRC>", {"ab", "CD"}},
      {"attributes on the opening tag", "<ROMCRC kind=\"crc32\">0F</ROMCRC>", {"0F"}},
      {"white space is part of the text", "<ROMCRC> 0F </ROMCRC>", {" 0F "}},
      {"empty element", "<ROMCRC></ROMCRC>", {""}},
      {"duplicates both count", "<ROMCRC>AA</ROMCRC><ROMCRC>AA</ROMCRC>", {"AA", "AA"}},
      {"a longer name is another element", "<ROMCRCX>1</ROMCRCX><ROMCRC2>2</ROMCRC2>", {}},
      {"a closing tag of another element", "<ROMCRC>1</TITLE><ROMCRC>2</ROMCRC>", {"2"}},
      {"self-closing", "<ROMCRC/><ROMCRC>3</ROMCRC>", {"3"}},
      {"unclosed at the end", "<ROMCRC>1A", {}},
      {"opening tag cut off", "<ROMCRC", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(FindKeyTexts(c.text), c.keys) << c.what;
}

TEST(DeclaresUtf8, OnlyBeforeTheFirstDeclarationEnd) {
  EXPECT_TRUE(DeclaresUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"));
  EXPECT_TRUE(DeclaresUtf8("<?xml encoding=\"utf-8\"?>"));
  EXPECT_TRUE(DeclaresUtf8("<a>utf-8</a>"));  // no "?>": the whole text counts
  EXPECT_FALSE(DeclaresUtf8("<?xml encoding=\"Shift_JIS\"?><a>UTF-8</a>"));
  EXPECT_FALSE(DeclaresUtf8(""));
}

TEST(ReadListFile, StopsAtTheFirstNulAndReportsMissingFiles) {
  const std::string path = ::testing::TempDir() + "probe_nul_list.xml";
  std::FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite("<ROMCRC>1</ROMCRC>\0<ROMCRC>2</ROMCRC>", 1, 37, file);
  std::fclose(file);
  std::string text, error;
  ASSERT_TRUE(ReadListFile(path, &text, &error)) << error;
  EXPECT_EQ(text, "<ROMCRC>1</ROMCRC>");
  std::remove(path.c_str());

  EXPECT_FALSE(ReadListFile(path, &text, &error));
  EXPECT_NE(error.find("cannot open " + path), std::string::npos) << error;
}

}  // namespace
}  // namespace quorvel::probe
