// fix_test.cpp - --fix on lists made for it: each mistake and its one correction in both
// encodings, lists that must come out byte for byte, the encoding fixed at its cause, and
// the diff that shows the change.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fix/list_fixer.h"
#include "fix/unified_diff.h"
#include "lint/readings_values.h"
#include "options.h"
#include "lint/lint_diagnostics.h"
#include "platform/codepage.h"

namespace quorvel::probe::fix {
namespace {

const std::string kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kSjisDeclaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";

std::string Cp932(const std::string &utf8) { return platform::Utf8ToCp932Portable(utf8); }

// One entry, every element written as the list maintainer writes it; a case replaces one
// of its lines (or the marker) by the line written and the line meant.
const std::vector<std::string> kEntryLines = {
    "<GAME>",
    "  <ROMCRC>1A2B3C4D</ROMCRC>",
    "  <TITLE>星の旅</TITLE>",
    "  <PUBLISHER>Kitebird Soft</PUBLISHER>",
    "  <SOURCEROM>シューティング</SOURCEROM>",
    "  <IM2CRC>1,980円</IM2CRC>",
    "  <IM1CRC>2005年3月5日</IM1CRC>",
    "  <LOCATION>7</LOCATION>",
    "  <RELEASENUMBER>0123</RELEASENUMBER>",
    "  <SAVETYPE>2005</SAVETYPE>",
    "</GAME>"};
enum Line { kMarker, kKey, kTitle, kPublisher, kSourceRom, kPrice, kDate, kLocation, kRelease, kYear };

std::string Entry(size_t line = kMarker, const std::string &replacement = "") {
  std::string text;
  for (size_t k = 0; k < kEntryLines.size(); ++k) text += (k == line && !replacement.empty() ? replacement : kEntryLines[k]) + "\n";
  return text;
}

std::string with_crc(std::string entry, const std::string &crc) {
  entry.replace(entry.find("1A2B3C4D"), 8, crc);
  return entry;
}

// A list of three entries, the middle one holding the case: the others must not move.
std::string List(const std::string &declaration, size_t line, const std::string &written) {
  std::string second = Entry(line, written);
  // Another CRC for the middle entry, unless the case is about its key.
  if (line != kKey) second.replace(second.find("1A2B3C4D"), 8, "5E6F7A8B");
  std::string third = Entry();
  third.replace(third.find("1A2B3C4D"), 8, "0C0D0E0F");
  // The first entry's CRC is another where the case is about the key: corrected, the key
  // would otherwise be that entry's CRC, which --fix leaves to the maintainer.
  std::string first = Entry();
  if (line == kKey) first.replace(first.find("1A2B3C4D"), 8, "99999999");
  return declaration + first + second + third;
}

struct Case {
  const char *what;
  size_t line;
  std::string written, meant;  // the whole line; meant == written: left as it is
  bool utf8Only = false;       // a mistake only a UTF-8 list can hold
};

std::vector<Case> Cases() {
  auto date = [](const std::string &v) { return "  <IM1CRC>" + v + "</IM1CRC>"; };
  auto year = [](const std::string &v) { return "  <SAVETYPE>" + v + "</SAVETYPE>"; };
  auto title = [](const std::string &v) { return "  <TITLE>" + v + "</TITLE>"; };
  auto price = [](const std::string &v) { return "  <IM2CRC>" + v + "</IM2CRC>"; };
  auto key = [](const std::string &v) { return "  <ROMCRC>" + v + "</ROMCRC>"; };
  return {
      // Dates, to the form the plug-in rewrites.
      {"a date with slashes", kDate, date("1997/05/09"), date("1997年5月9日")},
      {"a date with hyphens", kDate, date("1997-05-09"), date("1997年5月9日")},
      {"a date with dots, one digit", kDate, date("1997.5.9"), date("1997年5月9日")},
      {"a year and month with slashes", kDate, date("1997/05"), date("1997年5月")},
      {"a date in full-width digits", kDate, date("１９９７年５月９日"), date("1997年5月9日")},
      {"a date with spaces between its parts", kDate, date("1997年 5月 9日"), date("1997年5月9日")},
      {"a date with white space around it reads right", kDate, date(" 2005年3月5日\t"), date(" 2005年3月5日\t")},
      {"a date with a weekday", kDate, date("2005年3月5日(土)"), date("2005年3月5日")},
      {"a date with a full-width weekday", kDate, date("2005/3/5（土曜日）"), date("2005年3月5日")},
      {"a date in the Heisei era", kDate, date("平成17年3月5日"), date("2005年3月5日")},
      {"the first year of Reiwa", kDate, date("令和元年5月1日"), date("2019年5月1日")},
      {"the last year of Meiji", kDate, date("明治45年7月29日"), date("1912年7月29日")},
      {"Taisho, year and month", kDate, date("大正3年4月"), date("1914年4月")},
      {"the last days of Showa", kDate, date("昭和64年1月7日"), date("1989年1月7日")},
      {"a date with leading zeros, as the plug-in reads it", kDate, date("2005年03月05日"), date("2005年03月05日")},
      {"a date in words", kDate, date("2005年3月上旬"), date("2005年3月上旬")},
      {"a thirteenth month", kDate, date("1997/13/01"), date("1997/13/01")},
      {"an era year past the era", kDate, date("昭和65年1月1日"), date("昭和65年1月1日")},
      {"a year alone", kDate, date("2005年"), date("2005年")},
      {"two separators mixed", kDate, date("1997/05-09"), date("1997/05-09")},
      // Numbers.
      {"a year in full-width digits", kYear, year("１９９７"), year("1997")},
      {"a year with 年", kYear, year("1997年"), year("1997")},
      {"a year in an era", kYear, year("平成9年"), year("1997")},
      {"a year in full-width digits with white space", kYear, year(" １９９７　"), year("1997")},
      {"a year with white space alone reads right", kYear, year(" 1997"), year(" 1997")},
      {"a year in words", kYear, year("1997年頃"), year("1997年頃")},
      {"a country code in full width", kLocation, "  <LOCATION>７</LOCATION>", "  <LOCATION>7</LOCATION>"},
      {"a country by name", kLocation, "  <LOCATION>日本</LOCATION>", "  <LOCATION>日本</LOCATION>"},
      {"a country code and its name", kLocation, "  <LOCATION>9 UK</LOCATION>", "  <LOCATION>9 UK</LOCATION>"},
      {"a release number in full width", kRelease, "  <RELEASENUMBER>０１２</RELEASENUMBER>",
       "  <RELEASENUMBER>012</RELEASENUMBER>"},
      {"a release number of full-width letters", kRelease, "  <RELEASENUMBER>Ａ１</RELEASENUMBER>",
       "  <RELEASENUMBER>A1</RELEASENUMBER>"},
      {"a release number in brackets", kRelease, "  <RELEASENUMBER>(7)</RELEASENUMBER>",
       "  <RELEASENUMBER>(7)</RELEASENUMBER>"},
      {"a CRC with 0x", kKey, key("0x1A2B3C4D"), key("1A2B3C4D")},
      {"a CRC with a space pasted before it", kKey, key(" 1A2B3C4D"), key("1A2B3C4D")},
      {"a CRC in groups", kKey, key("1A2B 3C4D"), key("1A2B3C4D")},
      {"a CRC over two lines", kKey, key("1A2B\n    3C4D"), key("1A2B3C4D")},
      {"a CRC in full-width characters", kKey, key("１Ａ２Ｂ３Ｃ４Ｄ"), key("1A2B3C4D")},
      {"a CRC with a letter O", kKey, key("1A2B3C4O"), key("1A2B3C4O")},
      // Prices.
      {"a price in full-width digits and comma", kPrice, price("４，８００円"), price("4,800円")},
      {"a price with a full-width comma only", kPrice, price("1，980円"), price("1,980円")},
      {"a price with an ideographic comma", kPrice, price("１、９８０円"), price("1,980円")},
      {"a price with a yen sign is text", kPrice, price("￥3,980"), price("￥3,980")},
      {"a price with a note is text", kPrice, price("1,980円(税込)"), price("1,980円(税込)")},
      {"an open price", kPrice, price("オープン価格"), price("オープン価格")},
      // Markup.
      {"a marker with an attribute", kMarker, "<GAME id=\"1\">", "<GAME>"},
      {"a marker with a space", kMarker, "<GAME >", "<GAME>"},
      {"a marker misspelt", kMarker, "<GMAE>", "<GAME>"},
      {"a marker in lower case is one", kMarker, "<game>", "<game>"},
      {"a marker in lower case with an attribute keeps its case", kMarker, "<game id=\"1\">", "<game>"},
      {"an element in lower case misspelt keeps its case", kPublisher, "  <publiser>Kitebird Soft</publiser>",
       "  <publisher>Kitebird Soft</publisher>"},
      {"a misspelt element closed by another slip", kLocation, "  <LOCATMON>7</LOCATINN>", "  <LOCATION>7</LOCATION>"},
      {"an element with attributes and a misspelt closing tag", kTitle, "  <TITLE lang=\"ja\">星の旅</TITEL>",
       "  <TITLE>星の旅</TITLE>"},
      {"a misspelt element closed in another case", kPublisher, "  <PUBLISER>Kitebird Soft</Publiser>",
       "  <PUBLISHER>Kitebird Soft</PUBLISHER>"},
      {"a misspelt element", kPublisher, "  <PUBLISER>Kitebird Soft</PUBLISER>", "  <PUBLISHER>Kitebird Soft</PUBLISHER>"},
      {"a misspelt opening tag", kPublisher, "  <PUBLISHR>Kitebird Soft</PUBLISHER>",
       "  <PUBLISHER>Kitebird Soft</PUBLISHER>"},
      {"a misspelt closing tag", kPublisher, "  <PUBLISHER>Kitebird Soft</PUBLISHR>",
       "  <PUBLISHER>Kitebird Soft</PUBLISHER>"},
      {"a closing tag without its <", kTitle, "  <TITLE>星の旅/TITLE>", "  <TITLE>星の旅</TITLE>"},
      {"a key's closing tag misspelt", kKey, "  <ROMCRC>1A2B3C4D</ROMRC>", "  <ROMCRC>1A2B3C4D</ROMCRC>"},
      {"an attribute on an element", kTitle, "  <TITLE lang=\"ja\">星の旅</TITLE>", "  <TITLE>星の旅</TITLE>"},
      {"an attribute and a value to fix", kYear, "  <SAVETYPE kind=\"year\">2005年</SAVETYPE>",
       "  <SAVETYPE>2005</SAVETYPE>"},
      {"a self-closing element", kPrice, "  <IM2CRC/>", "  <IM2CRC></IM2CRC>"},
      {"a self-closing element with a space", kPrice, "  <IM2CRC />", "  <IM2CRC></IM2CRC>"},
      {"a CDATA section", kTitle, title("<![CDATA[Cats & Dogs <3]]>"), title("Cats &amp; Dogs &lt;3")},
      {"a comment inside a value", kTitle, title("星の旅<!-- 初版 -->"), title("星の旅") + "<!-- 初版 -->"},
      {"an element name in lower case is one", kTitle, "  <title>星の旅</title>", "  <title>星の旅</title>"},
      // Entities.
      {"an entity escaped twice", kTitle, title("Salt &amp;amp; Pepper"), title("Salt &amp; Pepper")},
      {"an entity escaped three times", kTitle, title("A &amp;amp;amp; B"), title("A &amp; B")},
      {"&lt; escaped twice", kTitle, title("1 &amp;lt; 2"), title("1 &lt; 2")},
      {"&amp without its ;", kTitle, title("Fish &amp Chips"), title("Fish &amp; Chips")},
      {"a numeric reference to a kana", kTitle, title("&#x3042;&#12356;"), title("あい")},
      {"a numeric reference to &", kTitle, title("R&#38;D"), title("R&amp;D")},
      {"a numeric reference escaped twice", kTitle, title("&amp;#65;B"), title("AB")},
      {"a numeric reference code page 932 lacks", kTitle, title("Caf&#233;"), title("Caf&#233;")},
      {"a bare & shows as meant", kTitle, title("A & B"), title("A & B")},
      {"named references", kTitle, title("Wait&hellip; 2&times;3 &ldquo;Go&rdquo;"), title("Wait… 2×3 “Go”")},
      {"named references code page 932 lacks", kTitle, title("Caf&eacute; &copy;&hearts;"),
       title("Caf&eacute; &copy;&hearts;")},
      {"a name that is none, and &amp;amp cut short", kTitle, title("&foo; &amp;amp"), title("&foo; &amp;amp")},
      // White space.
      {"a title with white space around it", kTitle, title("  星の旅 "), title("星の旅")},
      {"a Japanese title wrapped over lines", kTitle, title("果てしなく長い題名の\n    ロールプレイングゲーム"),
       title("果てしなく長い題名のロールプレイングゲーム")},
      {"a Latin title wrapped over lines", kTitle, title("The Long\n    Journey"), title("The Long Journey")},
      {"a title of two words", kTitle, title("Star  Trip"), title("Star  Trip")},
      // Spaces pasted from elsewhere, and spaces where markup allows none.
      {"a no-break space after a CRC", kKey, key("1A2B3C4D\u00A0"), key("1A2B3C4D"), true},
      {"a zero-width space in a CRC", kKey, key("1A2B\u200B3C4D"), key("1A2B3C4D"), true},
      {"a zero-width space after a title", kTitle, title("星の旅\u200B"), title("星の旅"), true},
      {"U+FEFF before a title", kTitle, title("\uFEFF星の旅"), title("星の旅"), true},
      {"a no-break space inside a title", kTitle, title("Star\u00A0Trip"), title("Star Trip"), true},
      {"ideographic spaces around a title", kTitle, title("\u3000星の旅\u3000"), title("星の旅")},
      {"an ideographic space inside a title is its own", kTitle, title("星の\u3000旅"), title("星の\u3000旅")},
      {"a space before a closing tag's >", kPublisher, "  <PUBLISHER>Kitebird Soft</PUBLISHER >",
       "  <PUBLISHER>Kitebird Soft</PUBLISHER>"},
      {"a space after a marker's <", kMarker, "< GAME>", "<GAME>"},
      {"a date with an era's initial", kDate, date("H10.3.19"), date("1998年3月19日")},
      {"a Showa date by its initial", kDate, date("S64/1/7"), date("1989年1月7日")},
      {"a year alone as a sale date", kDate, date("1998"), date("1998年")},
      {"a number that is no year", kDate, date("1234"), date("1234")},
      {"a space before a release number", kRelease, "  <RELEASENUMBER> 12</RELEASENUMBER>",
       "  <RELEASENUMBER>12</RELEASENUMBER>"},
      {"a tab before a release number", kRelease, "  <RELEASENUMBER>\t45</RELEASENUMBER>",
       "  <RELEASENUMBER>45</RELEASENUMBER>"},
      // Characters code page 932 lacks.
      {"a wave dash", kTitle, title("波〜浪"), title("波～浪"), true},
      {"a minus sign", kTitle, title("A−B"), title("A－B"), true},
      {"a heart has no look-alike", kTitle, title("Heart ♥ Beat"), title("Heart ♥ Beat"), true},
  };
}

TEST(Fix, EachMistakeToItsOneFormInBothEncodings) {
  for (const Case &c : Cases()) {
    for (const bool utf8 : {true, false}) {
      if (c.utf8Only && !utf8) continue;
      SCOPED_TRACE(std::string(c.what) + (utf8 ? " (UTF-8)" : " (code page 932)"));
      const std::string written = utf8 ? List(kUtf8Declaration, c.line, c.written)
                                       : Cp932(List(kSjisDeclaration, c.line, c.written));
      const std::string meant = utf8 ? List(kUtf8Declaration, c.line, c.meant)
                                     : Cp932(List(kSjisDeclaration, c.line, c.meant));
      size_t corrections = 0;
      const std::string fixed = FixText(written, &corrections);
      EXPECT_EQ(fixed, meant);
      EXPECT_EQ(corrections == 0, c.written == c.meant);
      size_t again = 0;
      EXPECT_EQ(FixText(fixed, &again), fixed) << "a second run changes more";
      EXPECT_EQ(again, 0u);
    }
  }
}

// Lists as maintainers keep them: nothing in them is a mistake, and every byte stays.
TEST(Fix, CleanListsComeOutIdentical) {
  const std::string entry = Entry();
  const std::vector<std::pair<const char *, std::string>> lists = {
      {"UTF-8 with a declaration", kUtf8Declaration + entry + entry},
      {"code page 932 with a declaration", Cp932(kSjisDeclaration + entry)},
      {"code page 932 without a declaration", Cp932(entry)},
      {"a byte-order mark", "\xEF\xBB\xBF" + kUtf8Declaration + entry},
      {"CR LF line ends", [&] {
         std::string text = kUtf8Declaration + entry;
         std::string crlf;
         for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
         return crlf;
       }()},
      {"CR line ends", [&] {
         std::string text = Cp932(kSjisDeclaration + entry);
         for (char &ch : text) ch = ch == '\n' ? '\r' : ch;
         return text;
       }()},
      {"tabs, comments, an unusual but valid writing",
       kUtf8Declaration + "<!-- my list -->\n<GAMES>\n\t<game>\n\t\t<romcrc kind=\"crc32\">0abc</romcrc>\n"
       "\t\t<title>Star &amp; Moon</title><!-- after -->\n\t\t<IM1CRC>2005年03月</IM1CRC>\n"
       "\t\t<SAVETYPE> 2005</SAVETYPE>\n\t</game>\n</GAMES>"},
      {"no line end at the end", kUtf8Declaration + entry + "<!-- end -->"},
      {"a list of ASCII alone without a declaration", "<GAME><ROMCRC>1</ROMCRC><TITLE>A</TITLE></GAME>"},
      {"a NUL and bytes after it", kUtf8Declaration + entry + std::string("\0\x01<GAME id=\"x\">", 16)},
      {"UTF-16", std::string("\xFF\xFE<\0G\0", 6)},
      {"empty", ""},
  };
  for (const auto &[what, text] : lists) {
    SCOPED_TRACE(what);
    size_t corrections = 0;
    EXPECT_EQ(FixText(text, &corrections), text);
    EXPECT_EQ(corrections, 0u);
  }
}

// Line ends and the characters next to a correction are the list's own.
TEST(Fix, KeepsLineEndsAndTheBytesAroundACorrection) {
  std::string crlf;
  for (char ch : kUtf8Declaration + Entry(kDate, "  <IM1CRC>1997/05/09</IM1CRC>")) {
    crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  }
  std::string meant;
  for (char ch : kUtf8Declaration + Entry(kDate, "  <IM1CRC>1997年5月9日</IM1CRC>")) {
    meant += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  }
  EXPECT_EQ(FixText(crlf), meant);
  // 﨑 as the NEC row writes it (ED 95) does not come back from UTF-16 as written (FA B1):
  // a title trimmed around it keeps its bytes.
  const std::string title = std::string("  <TITLE> \x8D\xE8\xED\x95 </TITLE>");
  const std::string list = Cp932(kSjisDeclaration) + Cp932(Entry(kTitle, "@")).replace(Cp932(Entry(kTitle, "@")).find('@'), 1, title);
  std::string expected = list;
  expected.replace(expected.find(title), title.size(), "  <TITLE>\x8D\xE8\xED\x95</TITLE>");
  // Where the reading of ED 95 is not certain the value stays as written; never does it
  // come out in other bytes.
  const std::string fixed = FixText(list);
  EXPECT_TRUE(fixed == expected || fixed == list);
  EXPECT_EQ(fixed.find("\xFA\xB1"), std::string::npos);
}

// The encoding fixed at its cause: the declaration, never the values.
TEST(Fix, EncodingAtItsCause) {
  const std::string entry = Entry();
  struct EncodingCase {
    const char *what;
    std::string written, meant;
  };
  std::vector<EncodingCase> cases = {
      {"UTF-8 without a declaration", entry, kUtf8Declaration + entry},
      {"UTF-8 after a byte-order mark, no declaration", "\xEF\xBB\xBF" + entry,
       "\xEF\xBB\xBF" + kUtf8Declaration + entry},
      {"UTF-8 declared Shift_JIS", kSjisDeclaration + entry, kUtf8Declaration + entry},
      {"UTF-8 declared without an encoding", "<?xml version=\"1.0\"?>\n" + entry, kUtf8Declaration + entry},
      {"code page 932 declared UTF-8", kUtf8Declaration + Cp932(entry), kSjisDeclaration + Cp932(entry)},
      {"code page 932 behind a comment that names UTF-8", Cp932("<!-- not UTF-8 -->\n" + entry),
       kSjisDeclaration + Cp932("<!-- not UTF-8 -->\n" + entry)},
      {"UTF-8 without a declaration, CR LF", "<GAME>\r\n<ROMCRC>1</ROMCRC>\r\n<TITLE>星</TITLE>\r\n</GAME>\r\n",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GAME>\r\n<ROMCRC>1</ROMCRC>\r\n<TITLE>星</TITLE>\r\n</GAME>\r\n"},
      {"one title saved in code page 932 in a UTF-8 list",
       kUtf8Declaration + Entry() + Entry(kTitle, "  <TITLE>" + Cp932("海辺の町") + "</TITLE>"),
       kUtf8Declaration + Entry() + Entry(kTitle, "  <TITLE>海辺の町</TITLE>")},
      {"an entry saved as UTF-8 in a code-page-932 list",
       Cp932(kSjisDeclaration + Entry()) + Entry(kTitle, "  <TITLE>海辺の町</TITLE>").replace(0, 0, ""),
       Cp932(kSjisDeclaration + Entry() + Entry(kTitle, "  <TITLE>海辺の町</TITLE>"))},
  };
  // Half-width katakana pasted from a list in the other encoding, both ways.
  cases.push_back({"half-width kana in code page 932 in a UTF-8 list",
                   kUtf8Declaration + Entry() + Entry(kTitle, "  <TITLE>" + Cp932("ｽﾀｰﾄﾚｯｸ") + "</TITLE>"),
                   kUtf8Declaration + Entry() + Entry(kTitle, "  <TITLE>ｽﾀｰﾄﾚｯｸ</TITLE>")});
  cases.push_back({"half-width kana in UTF-8 in a code-page-932 list",
                   Cp932(kSjisDeclaration + Entry() + Entry()) + Entry(kTitle, "  <TITLE>ｽﾀｰﾄﾚｯｸ</TITLE>"),
                   Cp932(kSjisDeclaration + Entry() + Entry() + Entry(kTitle, "  <TITLE>ｽﾀｰﾄﾚｯｸ</TITLE>"))});
  // A value in the other encoding holding a character the list's encoding lacks stays as
  // written: converted, it would show '?'.
  const std::string heart = "  <TITLE>@</TITLE>";
  std::string written = Cp932(kSjisDeclaration + Entry()) + Entry(kTitle, heart);
  written.replace(written.find('@'), 1, "海辺♥");
  std::string meant = Cp932(kSjisDeclaration + Entry() + Entry(kTitle, heart));
  meant.replace(meant.find('@'), 1, "海辺♥");
  cases.push_back({"a UTF-8 value with a character code page 932 lacks", written, meant});
  for (const EncodingCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fixed = FixText(c.written);
    EXPECT_EQ(fixed, c.meant);
    EXPECT_EQ(FixText(fixed), fixed);
    // Once fixed, the list doctor finds nothing wrong with the encoding.
    lint::MemorySource source(fixed);
    lint::ListFacts facts;
    std::string error;
    ASSERT_TRUE(lint::GatherFacts(source, &facts, &error));
    EXPECT_FALSE(facts.Mismatch());
  }
}

// Where the values are split nearly evenly between the two encodings, which one the list
// is meant in is the maintainer's to say: neither the declaration nor a value changes.
TEST(Fix, ANearTieOfEncodingsIsLeftAlone) {
  const std::string list = kUtf8Declaration + Cp932(Entry()) + Entry(kTitle, "  <TITLE>Star</TITLE>");
  EXPECT_EQ(FixText(list), list);
}

// Markers the plug-in misses split an entry in two: each part is fixed as its own entry.
TEST(Fix, AnEntryBehindAMissedMarkerIsFixedAsItsOwn) {
  const std::string written = kUtf8Declaration + Entry() +
                              "<GAME id=\"2\">\n  <ROMCRC>22222222</ROMCRC>\n  <TITLE> Two </TITLE>\n"
                              "  <PUBLISER>Oak</PUBLISER>\n</GAME>\n";
  const std::string meant = kUtf8Declaration + Entry() +
                            "<GAME>\n  <ROMCRC>22222222</ROMCRC>\n  <TITLE>Two</TITLE>\n"
                            "  <PUBLISHER>Oak</PUBLISHER>\n</GAME>\n";
  EXPECT_EQ(FixText(written), meant);
  // In a comment it is left alone: the plug-in reads comments, but what was meant is unknown.
  const std::string commented = kUtf8Declaration + Entry() + "<!-- <GAME id=\"3\"> -->\n";
  EXPECT_EQ(FixText(commented), commented);
}

// A list whose every marker the plug-in misses is one entry to it: past the few the doctor
// shows of a kind, the rest are counted onto the last one shown, fix-its and all, so one
// run corrects them all.
TEST(Fix, MistakesCountedButNotShownAreCorrectedToo) {
  std::string written = kUtf8Declaration, meant = kUtf8Declaration;
  for (int n = 0; n < 120; ++n) {  // more than four passes of 20 shown
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08X", 0x10000000 + n);
    const std::string entry = with_crc(Entry(), crc);
    meant += entry;
    written += with_crc(Entry(kMarker, "<GAME id=\"" + std::to_string(n) + "\">"), std::string(" ") + crc);
  }
  const std::string fixed = FixText(written);
  EXPECT_EQ(fixed, meant);
  EXPECT_EQ(FixText(fixed), fixed);
}

// --ignore silences a check for --fix as for --lint: its fix-its are not applied.
TEST(Fix, IgnoredChecksAreNotCorrected) {
  const std::string written = List(kUtf8Declaration, kDate, "  <IM1CRC>1997/05/09</IM1CRC>");
  const std::string withTitle = written.substr(0, written.rfind("星の旅")) + " 星の旅" + written.substr(written.rfind("星の旅") + 9);
  lint::LintSettings settings;
  settings.ignored.insert(lint::Check::kDateForm);
  lint::MemorySource source(withTitle);
  std::string out, error;
  FixCounts counts;
  ASSERT_TRUE(FixList(source, [&out](std::string_view bytes) { out.append(bytes); }, nullptr, &counts, &error, nullptr,
                      settings));
  EXPECT_NE(out.find("1997/05/09"), std::string::npos);   // ignored: left
  EXPECT_EQ(out.find(" 星の旅"), std::string::npos);         // the title's white space: corrected
  EXPECT_EQ(counts.corrections, 1u);
}

// --- never a wrong list ------------------------------------------------------------------
std::vector<lint::Diagnostic> LintOf(const std::string &text) {
  lint::MemorySource source(text);
  std::vector<lint::Diagnostic> found;
  lint::LintCounts counts;
  std::string error;
  lint::Lint(source, {}, [&found](const lint::Diagnostic &d) { found.push_back(d); }, &counts, &error);
  return found;
}

// An edit begins and ends between whole characters, also where the written and the meant
// character share their first bytes (— E2 80 94 and ― E2 80 95): an editor applying it
// by characters, or showing it, never sees half of one.
TEST(Fix, EditsCutAtWholeCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\u2014", "\u2015"},  // the last byte alone differs
      {"\u2016", "\u2225"},  // the lead byte alike
  };
  for (const auto &[written, meant] : cases) {
    SCOPED_TRACE(written);
    const std::string list = kUtf8Declaration + Entry(kTitle, "  <TITLE>A" + written + "B</TITLE>");
    const uint64_t at = list.find(written);
    bool seen = false;
    for (const lint::Diagnostic &d : LintOf(list)) {
      for (const lint::Edit &edit : d.fixes) {
        if (edit.begin < at || edit.begin > at + written.size()) continue;
        seen = true;
        EXPECT_EQ(edit.begin, at);
        EXPECT_EQ(edit.end, at + written.size());
        EXPECT_EQ(edit.replacement, meant);
      }
    }
    EXPECT_TRUE(seen);
  }
}

// Elements a list keeps for itself, named like a marker but closed by their own tags or
// one that no slip of the keyboard makes from GAME: neither the doctor nor --fix takes
// them for entries.
TEST(Fix, ElementsOfTheListsOwnAreNoMarkers) {
  for (const std::string extra : {"<NAME>extra</NAME>", "<GATE>", "<SAME>", "<CAME>", "<FAME>z</FAME>",
                                  "<AGME>q</AGME>", "<fame>z</FAME>"}) {
    SCOPED_TRACE(extra);
    std::string list = kUtf8Declaration + Entry() + Entry();
    list.replace(list.find("5E6F7A8B") == std::string::npos ? list.rfind("1A2B3C4D") : 0, 8, "5E6F7A8B");
    list.insert(list.find("  <PUBLISHER>"), "  " + extra + "\n");
    const std::vector<lint::Diagnostic> found = LintOf(list);
    for (const lint::Diagnostic &d : found) ADD_FAILURE() << lint::InfoOf(d.check).code << ": " << d.message;
    EXPECT_EQ(FixText(list), list);
  }
}

// Corrections that would change what the list means are never made.
TEST(Fix, NeverAWrongList) {
  struct Shape {
    const char *what;
    std::string written, meant;
  };
  const std::string entry = Entry();
  auto with = [&](const std::string &from, const std::string &to, std::string text) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::vector<Shape> shapes = {
      // An attribute value is read to its closing quote.
      {"a '>' inside an element's attribute", kUtf8Declaration + with("<TITLE>", "<TITLE note=\"a>b\">", entry),
       kUtf8Declaration + entry},
      {"a '>' inside a marker's attribute", kUtf8Declaration + with("<GAME>", "<GAME id=\"x>y\">", entry),
       kUtf8Declaration + entry},
      // A code-page-932 value that is valid UTF-8 too (蟾ｦ, E5 B7 A6) is the list's own:
      // trimmed, never converted.
      {"a code-page-932 title that is also UTF-8",
       Cp932(kSjisDeclaration + with("<TITLE>星の旅", "<TITLE> @", entry)).replace(Cp932(kSjisDeclaration + with("<TITLE>星の旅", "<TITLE> @", entry)).find('@'), 1, "\xE5\xB7\xA6"),
       Cp932(kSjisDeclaration + with("<TITLE>星の旅", "<TITLE>@", entry)).replace(Cp932(kSjisDeclaration + with("<TITLE>星の旅", "<TITLE>@", entry)).find('@'), 1, "\xE5\xB7\xA6")},
      // A comment inside CDATA is the value's text: unwrapped, it stays in the value.
      {"a comment inside CDATA", kUtf8Declaration + with("星の旅", "<![CDATA[A <!-- x --> B]]>", entry),
       kUtf8Declaration + with("星の旅", "A &lt;!-- x --> B", entry)},
      // &#38; before an entity's name: made &amp;, the value would read as escaped twice
      // and a second run would change it again; it stays for the maintainer.
      {"&#38; before an entity's name", kUtf8Declaration + with("星の旅", "R&#38;lt;D", entry),
       kUtf8Declaration + with("星の旅", "R&#38;lt;D", entry)},
      {"&#38; alone", kUtf8Declaration + with("星の旅", "R&#38;D", entry), kUtf8Declaration + with("星の旅", "R&amp;D", entry)},
  };
  for (const Shape &shape : shapes) {
    SCOPED_TRACE(shape.what);
    const std::string fixed = FixText(shape.written);
    EXPECT_EQ(fixed, shape.meant);
    EXPECT_EQ(FixText(fixed), fixed) << "a second run changes more";
  }
}

// A key correction that would make a CRC another entry holds (or the padded form of one)
// is left to the maintainer, and the diagnostic says why.
TEST(Fix, AKeyCorrectionNeverTakesAnotherEntrysCrc) {
  const std::string live = with_crc(Entry(), "0A1B2C3D");
  for (const std::string draft : {" 0A1B2C3D", "0x0A1B2C3D", "0A1B 2C3D", " 1B2C3D"}) {
    SCOPED_TRACE(draft);
    const std::string list = kUtf8Declaration + with_crc(Entry(), draft) + (draft == " 1B2C3D" ? with_crc(Entry(), "001B2C3D") : live);
    EXPECT_EQ(FixText(list), list);
    bool said = false;
    for (const lint::Diagnostic &d : LintOf(list)) {
      if (d.line == 3 && d.message.find("not corrected by --fix") != std::string::npos) said = true;
      if (d.line == 3) {
        EXPECT_TRUE(d.fixes.empty()) << d.message;
      }
    }
    EXPECT_TRUE(said);
  }
  // With no other holder, the same key is corrected.
  const std::string alone = kUtf8Declaration + with_crc(Entry(), " 0A1B2C3D");
  EXPECT_EQ(FixText(alone), kUtf8Declaration + with_crc(Entry(), "0A1B2C3D"));
}

// The README's table of what --fix corrects says "no" exactly for the checks that carry
// no fix-it, and names every check.
TEST(Fix, TheReadmeTableIsTheFixItsChecks) {
  std::ifstream readme(QUORVEL_SOURCE_DIR "/README.md");
  ASSERT_TRUE(readme.good());
  std::string line;
  bool inTable = false;
  std::set<std::string> named;
  while (std::getline(readme, line)) {
    if (line.rfind("| code | `--fix` | how |", 0) == 0) inTable = true;
    else if (inTable && line.rfind("|", 0) != 0) break;
    if (!inTable || line.rfind("| `", 0) != 0) continue;
    const size_t cells = line.find(" | ", 2);
    const std::string codes = line.substr(2, cells - 2);
    const std::string verdict = line.substr(cells + 3, line.find(" | ", cells + 3) - cells - 3);
    for (size_t at = codes.find('`'); at != std::string::npos; at = codes.find('`', codes.find('`', at + 1) + 1)) {
      const std::string code = codes.substr(at + 1, codes.find('`', at + 1) - at - 1);
      const std::optional<lint::Check> check = lint::CheckNamed(code);
      ASSERT_TRUE(check.has_value()) << code;
      named.insert(code);
      EXPECT_EQ(verdict != "no", lint::CarriesFixIt(*check)) << code << ": " << verdict;
    }
  }
  for (size_t c = 0; c < static_cast<size_t>(lint::Check::kCount); ++c) {
    EXPECT_EQ(named.count(lint::InfoOf(static_cast<lint::Check>(c)).code), 1u)
        << lint::InfoOf(static_cast<lint::Check>(c)).code << " is not in the README's table";
  }
}

// Every fix-it the doctor attaches, over the cases above, is of a check that says it
// carries them, and --lint marks the diagnostic.
TEST(Fix, FixItsOnlyWhereTheCheckSaysSo) {
  std::set<lint::Check> seen;
  for (const Case &c : Cases()) {
    for (const lint::Diagnostic &d : LintOf(List(kUtf8Declaration, c.line, c.written))) {
      if (d.fixes.empty()) {
        EXPECT_EQ(lint::FormatDiagnostic("l", d).find("(fixable)"), std::string::npos);
        continue;
      }
      seen.insert(d.check);
      EXPECT_TRUE(lint::CarriesFixIt(d.check)) << lint::InfoOf(d.check).code;
      EXPECT_NE(lint::FormatDiagnostic("l", d).find(" (fixable) ["), std::string::npos);
    }
  }
  EXPECT_GE(seen.size(), 15u);
}

// --- the diff ------------------------------------------------------------------------------
std::string DiffOf(const std::vector<std::pair<std::string, std::string>> &runs) {
  std::string text;
  UnifiedDiff diff("a.xml", "b.xml", [&text](const std::string &t) { text += t; },
                   [](std::string_view line) { return std::string(line); });
  for (const auto &[before, after] : runs) {
    if (before == after) diff.Same(before);
    else diff.Changed(before, after);
  }
  diff.Finish();
  return text;
}

TEST(Fix, DiffShowsHunksWithThreeLinesOfContext) {
  std::string lines;
  for (int k = 1; k <= 20; ++k) lines += "line " + std::to_string(k) + "\n";
  // Line 5 changed, and line 16: more than six lines apart, two hunks.
  const size_t five = lines.find("line 5\n"), sixteen = lines.find("line 16\n");
  const std::string diff = DiffOf({{lines.substr(0, five), lines.substr(0, five)},
                                   {"line 5", "line five"},
                                   {lines.substr(five + 6, sixteen - five - 6), lines.substr(five + 6, sixteen - five - 6)},
                                   {"line 16\n", "line 16a\nline 16b\n"},
                                   {lines.substr(sixteen + 8), lines.substr(sixteen + 8)}});
  EXPECT_EQ(diff,
            "--- a.xml\n+++ b.xml\n"
            "@@ -2,7 +2,7 @@\n line 2\n line 3\n line 4\n-line 5\n+line five\n line 6\n line 7\n line 8\n"
            "@@ -13,7 +13,8 @@\n line 13\n line 14\n line 15\n-line 16\n+line 16a\n+line 16b\n line 17\n line 18\n"
            " line 19\n");
  // Six lines apart: one hunk.
  const std::string near = DiffOf({{"a\nb\n", "a\nB\n"}, {"1\n2\n3\n4\n5\n6\n", "1\n2\n3\n4\n5\n6\n"}, {"c\n", "C\n"}});
  EXPECT_EQ(near, "--- a.xml\n+++ b.xml\n@@ -1,9 +1,9 @@\n-a\n-b\n+a\n+B\n 1\n 2\n 3\n 4\n 5\n 6\n-c\n+C\n");
  EXPECT_EQ(DiffOf({{"same\n", "same\n"}}), "");
  // Changed lines that follow each other: removed together, then added together.
  EXPECT_EQ(DiffOf({{"a\n", "A\n"}, {"b\n", "B\n"}, {"c\n", "c\n"}}),
            "--- a.xml\n+++ b.xml\n@@ -1,3 +1,3 @@\n-a\n-b\n+A\n+B\n c\n");
}

TEST(Fix, DiffCountsLinesAsAnEditorDoes) {
  // CR LF split between two runs is one line end; a CR alone is one too; the last line
  // without a line end says so.
  const std::string diff = DiffOf({{"a\r", "a\r"}, {"\nb\rc\r\n", "\nb\rc\r\n"}, {"d", "D"}});
  EXPECT_EQ(diff, "--- a.xml\n+++ b.xml\n@@ -1,4 +1,4 @@\n a\n b\n c\n-d\n\\ No newline at end of file\n"
                  "+D\n\\ No newline at end of file\n");
  // A line too long to show whole (a list written on one line) is shown cut, its change
  // past the cut still shown.
  const std::string longLine(200000, 'x');
  const std::string cut = DiffOf({{longLine, longLine}, {"a", "b"}, {longLine + "\n", longLine + "\n"}});
  EXPECT_LT(cut.size(), 2 * 70000u);
  EXPECT_NE(cut.find(" [...]a [...]\n+"), std::string::npos);
  EXPECT_NE(cut.find(" [...]b [...]\n"), std::string::npos);
  // A line added at the very top.
  EXPECT_EQ(DiffOf({{"", "<?xml?>\n"}, {"x\n", "x\n"}}), "--- a.xml\n+++ b.xml\n@@ -1 +1,2 @@\n+<?xml?>\n x\n");
  EXPECT_EQ(DiffOf({{"", "<?xml?>\n"}}), "--- a.xml\n+++ b.xml\n@@ -0,0 +1 @@\n+<?xml?>\n");
}

// --- the fixes on their own ---------------------------------------------------------------
TEST(Fix, ValueFixesLeaveWhatIsUncertain) {
  using namespace lint;
  EXPECT_EQ(MeantDate("2005年3月5日"), std::nullopt);
  EXPECT_EQ(MeantDate("1997/5/9"), "1997年5月9日");
  EXPECT_EQ(MeantDate("97/5/9"), std::nullopt);          // which century
  EXPECT_EQ(MeantDate("2005/2/31"), "2005年2月31日");     // a mistake of its own, left to the doctor
  EXPECT_EQ(MeantDate("1997/0/9"), std::nullopt);
  EXPECT_EQ(MeantNumber("SAVETYPE", "平成元年"), "1989");
  EXPECT_EQ(MeantNumber("LOCATION", "-1"), std::nullopt);
  EXPECT_EQ(MeantNumber("RELEASENUMBER", " 12 "), std::nullopt);
  EXPECT_EQ(MeantPrice("1,980円"), std::nullopt);
  EXPECT_EQ(MeantCrc("0x"), std::nullopt);
  EXPECT_EQ(MeantCrc("0x123456789"), std::nullopt);
  EXPECT_EQ(RepairEntities("&ampere;"), "&ampere;");
  EXPECT_EQ(RepairEntities("&amp"), "&amp;");
  EXPECT_EQ(RepairEntities("&#1;&#x7F;"), "&#1;&#x7F;");  // control characters stay references
  EXPECT_EQ(UnwrapCdata("<![CDATA[open"), "<![CDATA[open");
  EXPECT_EQ(TrimAndJoin("日本\r\n  語"), "日本語");
  EXPECT_EQ(TrimAndJoin("Star\n Trip"), "Star Trip");
  EXPECT_EQ(TrimAndJoin("日本\nGame"), "日本 Game");
  // Pasted spaces, line breaks and ideographic spaces in one value (worked in place).
  EXPECT_EQ(TrimAndJoin("\u3000 Star\u00A0\u200BTrip\n    の旅\n  Two \u3000"), "Star Trip の旅 Two");
  EXPECT_EQ(TrimAndJoin("\uFEFF\u3000日本\u3000語\r\n 版\u3000"), "日本\u3000語版");
}

// A value of megabytes (read through the doctor's stand-in for long values, corrected
// without copies of it) comes out as a short one would, in both encodings.
TEST(Fix, AValueOfMegabytesIsCorrectedWhole) {
  std::string latin(1'500'000, 'x'), japanese;
  for (int k = 0; k < 200'000; ++k) japanese += "星";
  auto list = [](const std::string &declaration, const std::string &title) {
    return declaration + "<GAME>\n  <ROMCRC>1A2B3C4D</ROMCRC>\n  <TITLE>" + title + "</TITLE>\n</GAME>\n";
  };
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "code page 932");
    const std::string &declaration = utf8 ? kUtf8Declaration : kSjisDeclaration;
    const std::string written = list(declaration, " " + latin + "\n    " + japanese + "\n  \u3000");
    const std::string meant = list(declaration, latin + " " + japanese);
    size_t corrections = 0;
    EXPECT_TRUE(FixText(utf8 ? written : Cp932(written), &corrections) == (utf8 ? meant : Cp932(meant)))
        << "the corrected value differs";
    EXPECT_EQ(corrections, 1u);
  }
}

}  // namespace
}  // namespace quorvel::probe::fix

namespace quorvel::probe {
namespace {

// --fix and --output on the command line: what goes with what.
TEST(FixOptions, ParsedAndRefused) {
  struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    const char *errorFragment;
  };
  const std::vector<OptionCase> cases = {
      {{"--fix", "a.xml", "--output", "b.xml"}, true, ""},
      {{"--fix", "a.xml", "--output=-"}, true, ""},
      {{"--fix", "--ignore", "date-form", "--fail-on", "error", "a.xml", "--output", "b.xml"}, true, ""},
      {{"--fix", "a.xml"}, false, "--fix needs --output"},
      {{"a.xml", "--output", "b.xml"}, false, "--output goes with --fix"},
      {{"--fix", "--lint", "a.xml", "--output", "b.xml"}, false, "takes no --lint"},
      // --csv names the format of what is left by hand, as --format csv does.
      {{"--fix", "--csv", "a.xml", "--output", "b.xml"}, true, ""},
      {{"--fix", "--format", "msvc", "a.xml", "--output", "b.xml"}, true, ""},
      {{"--fix", "--bom", "a.xml", "--output", "b.xml"}, false, "takes no --bom"},
      {{"--fix", "--crc", "1234", "a.xml", "--output", "b.xml"}, false, "takes no --crc"},
      {{"--fix", "a.xml", "--output"}, false, "--output"},
      {{"--fix", "a.xml", "--output", ""}, false, "--output"},
  };
  for (const OptionCase &c : cases) {
    std::string joined;
    for (const std::string &arg : c.args) joined += arg + " ";
    SCOPED_TRACE(joined);
    const ParseResult parsed = ParseOptions(c.args);
    EXPECT_EQ(parsed.error.empty(), c.ok) << parsed.error;
    if (!c.ok) {
      EXPECT_NE(parsed.error.find(c.errorFragment), std::string::npos) << parsed.error;
    }
    if (c.ok) {
      EXPECT_TRUE(parsed.options.fix);
      EXPECT_EQ(parsed.options.listPath, "a.xml");
    }
  }
}

}  // namespace
}  // namespace quorvel::probe

#include <cstdio>
#include <fstream>
#include <sstream>

#include "fix/fix_command.h"

namespace quorvel::probe {
namespace {

std::string Slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The command on files: the bytes after a NUL (which the host never reads) are copied as
// they are, and the exit status says whether anything is left by hand.
TEST(FixCommand, WritesTheWholeFileAndSaysWhatIsLeft) {
  const std::string list = ::testing::TempDir() + "/fix_command_list.xml";
  const std::string fixed = ::testing::TempDir() + "/fix_command_fixed.xml";
  const std::string entry =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAME>\n  <ROMCRC>1A2B3C4D</ROMCRC>\n  <TITLE>A</TITLE>\n"
      "  <PUBLISHER>B</PUBLISHER>\n  <SOURCEROM>C</SOURCEROM>\n  <IM2CRC>1,980円</IM2CRC>\n"
      "  <IM1CRC>@</IM1CRC>\n  <LOCATION>7</LOCATION>\n  <RELEASENUMBER>1</RELEASENUMBER>\n"
      "  <SAVETYPE>2005</SAVETYPE>\n</GAME>\n";
  struct CommandCase {
    const char *what;
    std::string date;     // the IM1CRC written
    std::string after;    // bytes after a NUL, or none
    std::string meant;    // IM1CRC once fixed
    int status;
  };
  const std::vector<CommandCase> cases = {
      {"a fix, nothing left", "1997/05/09", "", "1997年5月9日", 0},
      {"a fix, and binary data after a NUL", "1997/05/09", std::string("\0\x01\xFF<GAME id=\"2\">", 15),
       "1997年5月9日", 1},
      {"nothing to fix but something left", "2005年3月上旬", "", "2005年3月上旬", 1},
  };
  for (const CommandCase &c : cases) {
    SCOPED_TRACE(c.what);
    std::string written = entry;
    written.replace(written.find('@'), 1, c.date);
    std::string meant = entry;
    meant.replace(meant.find('@'), 1, c.meant);
    std::ofstream(list, std::ios::binary) << written << c.after;
    Options options;
    options.fix = true;
    options.listPath = list;
    options.outputPath = fixed;
    EXPECT_EQ(RunFix(options), c.status);
    EXPECT_EQ(Slurp(fixed), meant + c.after);
    EXPECT_EQ(Slurp(list), written + c.after);
  }
  // The list itself as the output: refused, and the list stays as it was.
  Options same;
  same.fix = true;
  same.listPath = list;
  same.outputPath = ::testing::TempDir() + "/./fix_command_list.xml";
  const std::string before = Slurp(list);
  EXPECT_EQ(RunFix(same), 2);
  EXPECT_EQ(Slurp(list), before);
  // A list that cannot be read, and an output that cannot be written.
  Options missing = same;
  missing.listPath = ::testing::TempDir() + "/no such list.xml";
  missing.outputPath = fixed;
  EXPECT_EQ(RunFix(missing), 3);
  Options unwritable = same;
  unwritable.outputPath = ::testing::TempDir() + "/no such folder/fixed.xml";
  EXPECT_EQ(RunFix(unwritable), 4);
  std::remove(list.c_str());
  std::remove(fixed.c_str());
}

}  // namespace
}  // namespace quorvel::probe
