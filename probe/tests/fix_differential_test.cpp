// fix_differential_test.cpp - a corrected list shows, through the real exports, what the
// list meant.
//
// Random lists are written as a careful maintainer would (the meaning), then mistakes with
// one certain correction are planted in some of their entries, the way lists edited by
// hand hold them. --fix must give back the careful list byte for byte, and every CRC's
// cells through both built libraries must be those of the careful list: the planted
// entries show what they meant, and no other entry's row changes. Lists from the fuzzer's
// builder, which hold every kind of broken markup, must come out of a second run unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fix/list_fixer.h"
#include "fuzz/input_reader.h"
#include "fuzz/list_builder.h"
#include "host/host_fill.h"
#include "host/plugin_loader.h"
#include "lint/lint_diagnostics.h"
#include "platform/codepage.h"

namespace quorvel::probe::fix {
namespace {

struct Game {
  std::string crc, title, maker, genre, price, date, country, release, year;
  int y = 0, m = 0, d = 0;  // the date's parts (0: not written)
};

// An entry as the careful maintainer writes it, every line in `lineEnd`.
std::string Written(const Game &g, const std::string &lineEnd) {
  const std::string n = lineEnd;
  return "<GAME>" + n + "  <ROMCRC>" + g.crc + "</ROMCRC>" + n + "  <TITLE>" + g.title + "</TITLE>" + n +
         "  <PUBLISHER>" + g.maker + "</PUBLISHER>" + n + "  <SOURCEROM>" + g.genre + "</SOURCEROM>" + n +
         "  <IM2CRC>" + g.price + "</IM2CRC>" + n + "  <IM1CRC>" + g.date + "</IM1CRC>" + n + "  <LOCATION>" +
         g.country + "</LOCATION>" + n + "  <RELEASENUMBER>" + g.release + "</RELEASENUMBER>" + n +
         "  <SAVETYPE>" + g.year + "</SAVETYPE>" + n + "</GAME>" + n;
}

// Full-width digits and letters for ASCII ones.
std::string Wide(const std::string &ascii) {
  std::string out;
  for (char c : ascii) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum && c != ',') {
      out += c;
      continue;
    }
    const char32_t wide = c == ',' ? U'，' : static_cast<char32_t>(0xFEE0 + static_cast<unsigned char>(c));
    out += static_cast<char>(0xE0 | (wide >> 12));
    out += static_cast<char>(0x80 | ((wide >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (wide & 0x3F));
  }
  return out;
}

void ReplaceOnce(std::string *text, const std::string &from, const std::string &to) {
  const size_t at = text->find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text->replace(at, from.size(), to);
}

class FixDifferential : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string dir = QUORVEL_PLUGIN_DIR;
    std::string error;
    loaded_ = LoadPlugin(dir + "/libQuorvel.so", &plain_, &error) &&
              LoadPlugin(dir + "/libQuorvel_PriceNumeric.so", &numeric_, &error);
    ASSERT_TRUE(loaded_) << error;
  }
  void SetUp() override { ASSERT_TRUE(loaded_); }

  // Every CRC's record through both libraries, in one text.
  std::string Records(const std::string &list, const std::vector<std::string> &crcs) {
    std::string records;
    size_t calls = 0;
    for (const std::string &crc : crcs) {
      for (const LoadedPlugin *plugin : {&plain_, &numeric_}) {
        const Row row = FillRow(*plugin, list.c_str(), crc, 0, &calls);
        records += crc + ":";
        for (const Cell &cell : row.cells) records += " " + std::to_string(cell.result) + "[" + cell.text + "]";
        records += "\n";
      }
      ++cells_;
    }
    return records;
  }

  static inline LoadedPlugin plain_, numeric_;
  static inline bool loaded_ = false;
  size_t cells_ = 0;
};

TEST_F(FixDifferential, PlantedMistakesComeBackAsMeant) {
  std::mt19937 random(20261213);
  auto pick = [&](const std::vector<std::string> &pool) {
    return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
  };
  auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::vector<std::string> titles = {"星の旅", "Star Trip", "Salt &amp; Pepper", "Cats &amp; Dogs",
                                           "果てしなく長い題名", "The Long Journey", "ドラゴン伝説 II"};
  const std::vector<std::string> makers = {"Kitebird Soft", "白樺ソフト", "灯台舎", "Polar Bear Studio"};
  const std::vector<std::string> genres = {"RPG", "アクション", "シューティング", "パズル"};
  const std::vector<std::string> prices = {"1,980円", "4,800円", "3800", "オープン価格", "￥3,980", ""};
  size_t planted = 0, lists = 0;
  for (int n = 0; n < 300; ++n) {
    const bool utf8 = number(0, 1) == 1;
    const std::string lineEnd = number(0, 3) == 0 ? "\r\n" : "\n";
    std::vector<Game> games;
    const int entries = number(1, 8);
    for (int e = 0; e < entries; ++e) {
      Game g;
      char crc[16];
      std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(random()) ^ static_cast<unsigned>(e));
      g.crc = crc;
      g.title = pick(titles);
      g.maker = pick(makers);
      g.genre = pick(genres);
      g.price = pick(prices);
      g.y = number(1989, 2018);
      g.m = number(0, 12);
      g.d = g.m == 0 ? 0 : number(0, 28);
      g.date = std::to_string(g.y) + "年" + (g.m ? std::to_string(g.m) + "月" : "") + (g.d ? std::to_string(g.d) + "日" : "");
      g.country = std::to_string(number(0, 25));
      g.release = std::to_string(number(0, 999));
      g.year = std::to_string(g.y);
      games.push_back(g);
    }
    const std::string declaration =
        std::string("<?xml version=\"1.0\" encoding=\"") + (utf8 ? "UTF-8" : "Shift_JIS") + "\"?>" + lineEnd;
    std::string meant = declaration, mistaken;
    std::vector<std::string> crcs;
    const bool dropDeclaration = utf8 && number(0, 4) == 0;  // a UTF-8 list saved without it
    mistaken = dropDeclaration ? "" : declaration;
    for (const Game &g : games) {
      crcs.push_back(g.crc);
      const std::string careful = Written(g, lineEnd);
      meant += careful;
      std::string entry = careful;
      const std::string n_ = lineEnd;
      switch (number(0, 30)) {
        case 0: if (g.d) ReplaceOnce(&entry, g.date, std::to_string(g.y) + "/" + (g.m < 10 ? "0" : "") + std::to_string(g.m) + "/" + std::to_string(g.d)); break;
        case 1: if (g.d) ReplaceOnce(&entry, g.date, std::to_string(g.y) + "-" + std::to_string(g.m) + "-" + std::to_string(g.d) + "(土)"); break;
        case 2: if (g.y >= 1990) ReplaceOnce(&entry, "<IM1CRC>" + std::to_string(g.y) + "年", "<IM1CRC>平成" + std::to_string(g.y - 1988) + "年"); break;
        case 3: ReplaceOnce(&entry, "<IM1CRC>" + g.date, "<IM1CRC>" + Wide(std::to_string(g.y)) + "年" + g.date.substr(4 + 3)); break;
        case 4: ReplaceOnce(&entry, "<SAVETYPE>" + g.year, "<SAVETYPE>" + g.year + "年"); break;
        case 5: ReplaceOnce(&entry, "<SAVETYPE>" + g.year, "<SAVETYPE> " + Wide(g.year)); break;
        case 6: ReplaceOnce(&entry, "<LOCATION>" + g.country, "<LOCATION>" + Wide(g.country)); break;
        case 7: ReplaceOnce(&entry, "<RELEASENUMBER>" + g.release, "<RELEASENUMBER>" + Wide(g.release)); break;
        case 8: if (g.price == "1,980円" || g.price == "4,800円") ReplaceOnce(&entry, g.price, Wide(g.price.substr(0, 5)) + "円"); break;
        case 9: ReplaceOnce(&entry, "<GAME>", "<GAME id=\"" + std::to_string(number(1, 99)) + "\">"); break;
        case 10: ReplaceOnce(&entry, "<GAME>", "<GMAE>"); break;
        case 11: ReplaceOnce(&entry, "</PUBLISHER>", "</PUBLISHR>"); break;
        case 12: ReplaceOnce(&entry, "<SOURCEROM>" + g.genre + "</SOURCEROM>", "<SOURCRom>" + g.genre + "</SOURCRom>"); break;
        case 13: ReplaceOnce(&entry, "<TITLE>", "<TITLE lang=\"ja\">"); break;
        case 14: ReplaceOnce(&entry, "<TITLE>" + g.title, "<TITLE>  " + g.title + " " + n_ + "  "); break;
        case 15: if (g.title.find(' ') != std::string::npos) ReplaceOnce(&entry, g.title, std::string(g.title).replace(g.title.find(' '), 1, n_ + "    ")); break;
        case 16: if (g.title.find("&amp;") != std::string::npos) ReplaceOnce(&entry, "&amp;", "&amp;amp;"); break;
        case 17: if (g.title.find("&amp;") != std::string::npos) ReplaceOnce(&entry, g.title, "<![CDATA[" + std::string(g.title).replace(g.title.find("&amp;"), 5, "&") + "]]>"); break;
        case 18: ReplaceOnce(&entry, "<ROMCRC>" + g.crc, "<ROMCRC>0x" + g.crc); break;
        case 19: ReplaceOnce(&entry, "<ROMCRC>" + g.crc, "<ROMCRC> " + g.crc.substr(0, 4) + " " + g.crc.substr(4)); break;
        case 20: ReplaceOnce(&entry, "</ROMCRC>", "</ROMRC>"); break;
        case 21: ReplaceOnce(&entry, "<TITLE>" + g.title, "<TITLE>\u3000" + g.title + "\u3000"); break;
        case 22: ReplaceOnce(&entry, "</PUBLISHER>", "</PUBLISHER >"); break;
        case 23: ReplaceOnce(&entry, "<GAME>", "< GAME>"); break;
        case 24: if (g.d && g.y >= 1990) ReplaceOnce(&entry, g.date, "H" + std::to_string(g.y - 1988) + "." + std::to_string(g.m) + "." + std::to_string(g.d)); break;
        case 25: if (g.m == 0) ReplaceOnce(&entry, "<IM1CRC>" + g.date, "<IM1CRC>" + std::to_string(g.y)); break;
        case 26: ReplaceOnce(&entry, "<RELEASENUMBER>" + g.release, "<RELEASENUMBER> " + g.release); break;
        case 27: if (utf8) ReplaceOnce(&entry, "</ROMCRC>", "\u00A0</ROMCRC>"); break;
        case 28: if (utf8) ReplaceOnce(&entry, "</TITLE>", "\u200B</TITLE>"); break;
        default: break;  // most entries are written right
      }
      if (entry != careful) ++planted;
      mistaken += entry;
    }
    if (!utf8) {
      meant = platform::Utf8ToCp932Portable(meant);
      mistaken = platform::Utf8ToCp932Portable(mistaken);
      const int cause = number(0, 4);
      if (cause == 0) {
        // A code-page-932 list declared UTF-8 by a template copied from elsewhere.
        mistaken.replace(mistaken.find("Shift_JIS"), 9, "UTF-8");
      } else if (cause == 1) {
        // No declaration, but a comment naming UTF-8 first: the plug-in reads UTF-8. Fixed,
        // it gets a declaration of its own before the comment.
        const std::string comment = "<!-- converted from UTF-8 -->" + lineEnd;
        mistaken = comment + mistaken.substr(declaration.size());
        meant = platform::Utf8ToCp932Portable(declaration) + comment + meant.substr(declaration.size());
      }
    }
    ++lists;
    SCOPED_TRACE("list " + std::to_string(n));
    const std::string fixed = FixText(mistaken);
    EXPECT_EQ(fixed, meant) << "written:\n" << mistaken;
    EXPECT_EQ(Records(fixed, crcs), Records(meant, crcs));
    EXPECT_EQ(FixText(fixed), fixed);
    if (HasFailure()) break;  // one list shown in full says enough
  }
  EXPECT_GT(planted, 300u);  // the mistakes were planted, not skipped
  std::printf("%zu lists, %zu planted mistakes, %zu records compared\n", lists, planted, cells_);
}

// Lists the doctor finds clean, holding elements the plug-in does not read (some named
// one slip from a marker, closed by their own tags), attributes with '>' in their values
// and comments: --fix copies each byte for byte, and the host's table is unchanged.
TEST_F(FixDifferential, CleanListsWithUnreadElementsComeOutIdentical) {
  std::mt19937 random(20261215);
  auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::vector<std::string> extras = {
      "<NAME>extra</NAME>", "<GATE>", "<SAME>", "<CAME>", "<FAME>z</FAME>", "<AGME>q</AGME>", "<game_note>n</game_note>",
      "<NOTE kind=\"a>b\">x</NOTE>", "<!-- checked 2005 -->", "<EXTRA/>", "<GENRE2>RPG</GENRE2>", "<GAMES>"};
  const std::vector<std::string> titles = {"星の旅", "Star Trip", "Salt &amp; Pepper", "ドラゴン伝説 II", "ｽﾀｰﾄﾚｯｸ"};
  size_t lists = 0, clean = 0;
  for (int n = 0; n < 200; ++n) {
    const bool utf8 = number(0, 1) == 1;
    const std::string lineEnd = number(0, 2) == 0 ? "\r\n" : "\n";
    std::string list = std::string("<?xml version=\"1.0\" encoding=\"") + (utf8 ? "UTF-8" : "Shift_JIS") + "\"?>" + lineEnd;
    std::vector<std::string> crcs;
    for (int e = number(1, 6); e > 0; --e) {
      Game g;
      char crc[16];
      std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(random()));
      g.crc = crc;
      crcs.push_back(crc);
      g.title = titles[static_cast<size_t>(number(0, static_cast<int>(titles.size()) - 1))];
      g.maker = "Kitebird Soft";
      g.genre = "RPG";
      g.price = "1,980円";
      g.date = std::to_string(number(1989, 2018)) + "年" + std::to_string(number(1, 12)) + "月";
      g.country = std::to_string(number(0, 25));
      g.release = std::to_string(number(0, 999));
      g.year = std::to_string(number(1989, 2018));
      std::string entry = Written(g, lineEnd);
      // Extra elements between lines of the entry.
      for (int k = number(0, 3); k > 0; --k) {
        size_t at = 0;
        for (int line = number(1, 9); line > 0 && at != std::string::npos; --line) at = entry.find(lineEnd, at + 1);
        if (at == std::string::npos) continue;
        entry.insert(at + lineEnd.size(), "  " + extras[static_cast<size_t>(number(0, static_cast<int>(extras.size()) - 1))] + lineEnd);
      }
      list += entry;
    }
    if (!utf8) list = platform::Utf8ToCp932Portable(list);
    ++lists;
    SCOPED_TRACE("list " + std::to_string(n) + ":\n" + list);
    lint::MemorySource source(list);
    size_t found = 0;
    lint::LintCounts counts;
    std::string error;
    lint::Lint(source, {}, [&found](const lint::Diagnostic &) { ++found; }, &counts, &error);
    if (found == 0) ++clean;
    size_t corrections = 0;
    const std::string fixed = FixText(list, &corrections);
    EXPECT_EQ(fixed, list);
    EXPECT_EQ(corrections, 0u);
    EXPECT_EQ(Records(fixed, crcs), Records(list, crcs));
    if (HasFailure()) break;
  }
  EXPECT_GT(clean, lists / 2);  // most are clean; the others hold nothing --fix corrects
  std::printf("%zu lists with unread elements, %zu of them clean to the doctor, all copied as they are\n", lists, clean);
}

// The fuzzer's lists hold markup broken in every way: whatever --fix makes of them, a
// second run changes nothing.
TEST_F(FixDifferential, BuilderListsAreFixedOnce) {
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> byte(0, 255), length(16, 600);
  std::vector<uint8_t> input;
  size_t changed = 0, lists = 0;
  for (int n = 0; n < 20000; ++n) {
    input.resize(static_cast<size_t>(length(random)));
    for (uint8_t &b : input) b = static_cast<uint8_t>(byte(random));
    fuzz::InputReader reader(input.data(), input.size());
    const fuzz::BuiltList built = fuzz::BuildList(reader);
    ++lists;
    size_t corrections = 0;
    const std::string fixed = FixText(built.text, &corrections);
    if (corrections == 0) {
      ASSERT_EQ(fixed, built.text);
      continue;
    }
    ++changed;
    size_t again = 0;
    const std::string twice = FixText(fixed, &again);
    ASSERT_EQ(twice, fixed) << "list " << n << ": a second run changes more\nwritten: " << built.text
                            << "\nonce: " << fixed;
  }
  EXPECT_GT(changed, 100u);
  std::printf("%zu builder lists, %zu of them corrected\n", lists, changed);
}

}  // namespace
}  // namespace quorvel::probe::fix
