// lint_test.cpp - the list doctor on planted mistakes, among valid and unusual entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "lint/cell_view.h"
#include "lint/lint_diagnostics.h"
#include "lint/lint_text.h"
#include "messages/message.h"
#include "platform/codepage.h"
#include "quorvel.h"

namespace quorvel::probe::lint {
namespace {

struct LintResult {
  std::vector<Diagnostic> diagnostics;  // as printed
  LintCounts counts;
};

LintResult LintList(std::string_view bytes, const LintSettings &settings = {}) {
  LintResult result;
  MemorySource source(bytes);
  std::string error;
  EXPECT_TRUE(Lint(source, settings, [&](const Diagnostic &d) { result.diagnostics.push_back(d); },
                   &result.counts, &error))
      << error;
  return result;
}

bool IsError(const Diagnostic &d) { return InfoOf(d.check).error; }

// One entry of a made-up list and what the doctor must say about it: nothing, or each
// diagnostic by its kind, a part of its message and its line counted from the entry's
// first line (0).
struct Expected {
  bool error;
  const char *fragment;
  size_t lineInEntry;
};
struct PlantedEntry {
  const char *what;
  std::string text;  // UTF-8; the lines of one entry
  std::vector<Expected> expected;
  bool utf8Only = false;  // a mistake only a UTF-8 list can hold
};

std::string Game(const std::string &crc, const std::string &date = "2005年3月5日",
                 const std::string &location = "7", const std::string &release = "0123",
                 const std::string &year = "2005", const std::string &title = "星の旅") {
  return "<GAME>\n"
         "  <ROMCRC>" + crc + "</ROMCRC>\n"
         "  <TITLE>" + title + "</TITLE>\n"
         "  <PUBLISHER>Kitebird Soft</PUBLISHER>\n"
         "  <SOURCEROM>シューティング</SOURCEROM>\n"
         "  <IM2CRC>1,980円</IM2CRC>\n"
         "  <IM1CRC>" + date + "</IM1CRC>\n"
         "  <LOCATION>" + location + "</LOCATION>\n"
         "  <RELEASENUMBER>" + release + "</RELEASENUMBER>\n"
         "  <SAVETYPE>" + year + "</SAVETYPE>\n"
         "</GAME>\n";
}
// Lines of Game(): 0 marker, 1 ROMCRC, 2 TITLE, 6 IM1CRC, 7 LOCATION, 8 RELEASENUMBER, 9 SAVETYPE.

std::string Replace(std::string text, const std::string &from, const std::string &to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::vector<PlantedEntry> PlantedEntries() {
  const std::string valid = Game("0A1B2C3D");
  return {
      {"valid", valid, {}},
      {"valid but unusual: lower case markup and CRC, attributes on ROMCRC, year only, "
       "a release number starting with a letter, the first year, the five entities",
       "<game>\n  <romcrc kind=\"crc32\">ab12cd34</romcrc>\n"
       "  <title>&amp; &lt; &gt; &quot; &apos;</title>\n  <publisher>Oak</publisher>\n"
       "  <sourcerom>RPG</sourcerom>\n  <im2crc>オープン価格</im2crc>\n  <im1crc>1850年</im1crc>\n"
       "  <location>0</location>\n  <releasenumber>A-05</releasenumber>\n"
       "  <savetype>1850</savetype>\n</game>\n",
       {}},
      {"valid but unusual: year and month, the last year, codes with zeros and signs",
       Game("1234ABCD", "2060年12月", "+025", "0", "2060"), {}},
      {"valid: leading zeros in month and day, day 31, a four-digit key",
       Game("BEEF", "1999年01月31日", " 07 ", "12abc", "  1999\n"), {}},
      {"an entry marker with an attribute: its elements belong to the entry before it",
       Replace(Game("5E5E5E5E"), "<GAME>", "<GAME id=\"601\">"),
       {{true, "entry marker <GAME id=\"601\"> is not exactly <GAME>", 0}}},
      {"white space around the key", Game(" 2D02A028"), {{true, "has white space in it", 1}}},
      {"a key that is not hex", Game("2D02G028"), {{true, "holds \"G\", which is no hexadecimal digit", 1}}},
      {"a key an earlier entry holds (lower case here)", Game("0a1b2c3d"),
       {{true, "is already held by an earlier entry, its ROMCRC at line ", 1}}},
      {"an entry without two column elements",
       Replace(Replace(Game("11111111"), "  <IM1CRC>2005年3月5日</IM1CRC>\n", ""),
               "  <SAVETYPE>2005</SAVETYPE>\n", ""),
       {{false, "entry has no IM1CRC, SAVETYPE", 0}}},
      {"month 13", Game("22222222", "1995年13月5日"),
       {{true, "IM1CRC \"1995年13月5日\" shows as the sale date \"1995-13-05\"", 6}}},
      {"an era year", Game("33333333", "平成7年"), {{true, "shows as the sale date \"平成7\"", 6}}},
      {"another separator", Game("44444444", "2005/03/05"), {{true, "gives no sale date: the host shows NoValue", 6}}},
      {"a date longer than ten bytes", Game("55555555", "2005年3月上旬"),
       {{true, "shows as the sale date \"2005-03上\xEF\xBF\xBD\"", 6}}},
      {"a day without a month", Game("66666666", "2005年5日"), {{true, "shows as the sale date \"2005-05\"", 6}}},
      {"an empty country", Game("77777777", "2005年", ""),
       {{true, "LOCATION is empty: the host reads code 0 and shows the country (E)", 7}}},
      {"a country as a name", Game("88888888", "2005年", "Japan"),
       {{true, "is not a number: the host reads code 0 and shows the country (E)", 7}}},
      {"country 26", Game("99999999", "2005年", "26"), {{true, "is code 26, outside the table", 7}}},
      {"country -1", Game("AAAAAAAA", "2005年", "-1"), {{true, "is code -1, outside the table", 7}}},
      {"a country with words after it", Game("ABABABAB", "2005年", "16 Europe"),
       {{false, "is read as code 16, shown as (EU); the host drops \"Europe\"", 7}}},
      {"year 1849", Game("BBBBBBBB", "2005年", "7", "1", "1849"), {{true, "is read as 1849, outside 1850-2060", 9}}},
      {"year 2061", Game("CCCCCCCC", "2005年", "7", "1", "2061"), {{true, "is read as 2061, outside 1850-2060", 9}}},
      {"a year in words", Game("DDDDDDDD", "2005年", "7", "1", "unknown"), {{true, "is not a number: the host shows BadValue", 9}}},
      {"a release number in brackets", Game("EEEEEEEE", "2005年", "7", "(7)"),
       {{true, "RELEASENUMBER \"(7)\" starts with \"(\", neither an ASCII letter nor an ASCII digit", 8}}},
      {"a release number with a full-width first character", Game("EFEFEFEF", "2005年", "7", "第3版"),
       {{true, "starts with \"第\"", 8}}},
      {"an entity the plug-in does not decode", Game("FFFFFFFF", "2005年", "7", "1", "2005", "Caf&eacute;"),
       {{false, "\"&eacute;\" is an HTML entity, which the plug-in does not decode (it decodes only &amp; &lt; &gt; &quot; &apos;), so it stays as written: the host shows \"Caf&eacute;\"; write \"é\" itself", 2}}},
      {"a bare ampersand, shown as meant", Game("FEFEFEFE", "2005年", "7", "1", "2005", "Rock & Roll"), {}},
      {"a numeric reference", Game("FDFDFDFD", "2005年", "7", "1", "2005", "Caf&#233;"),
       {{false, "\"&#233;\" is a character reference, which the plug-in does not decode", 2}}},
      {"an attribute on a column element", Replace(Game("12121212"), "<TITLE>", "<TITLE lang=\"ja\">"),
       {{true, "<TITLE> carries attributes", 2}}},
      {"an element that is not closed in its entry", Replace(Game("13131313"), "</TITLE>", ""),
       {{true, "TITLE is not closed by </TITLE>", 2}}},
      {"an element written twice", Replace(Game("14141414"), "</TITLE>", "</TITLE><TITLE>Two</TITLE>"),
       {{false, "a second TITLE in this entry is never shown", 2}}},
      {"an entry without a key", Replace(Game("15151515"), "  <ROMCRC>15151515</ROMCRC>\n", ""),
       {{true, "entry has no ROMCRC element", 0}}},
      {"bytes that are not UTF-8", Game("16161616", "2005年", "7", "1", "2005", "Caf\xE9"),
       {{true, "is not UTF-8 (bytes E9), unlike the rest of the list", 2}}, true},
      {"a character code page 932 lacks", Game("17171717", "2005年", "7", "1", "2005", "Orbit ☄"),
       {{true, "holds ☄ (U+2604), which code page 932 lacks: the host shows \"Orbit ?\"", 2}}, true},
      {"every character code page 932 lacks, in one diagnostic",
       Game("18181818", "2005年", "7", "1", "2005", "☄ and ♬ and 𠮷"),
       {{true, "holds ☄ (U+2604) ♬ (U+266C) 𠮷 (U+20BB7), which code page 932 lacks", 2}}, true},
      {"a look-alike only", Game("19191919", "2005年", "7", "1", "2005", "Café"),
       {{false, "holds é (U+00E9) → e, which code page 932 lacks, so a look-alike stands in: the host shows \"Cafe\"", 2}}, true},
      {"a CDATA title, with and without &",
       Replace(Game("1A1A1A1A"), "星の旅", "<![CDATA[Rock & Roll]]>"),
       {{true, "holds a CDATA section, which the plug-in does not read, so its markers stay: the host shows \"<![CDATA[Rock & Roll]]>\"", 2}}},
      {"a CDATA maker", Replace(Game("1B1B1B1B"), "Kitebird Soft", "<![CDATA[Kitebird]]>"),
       {{true, "PUBLISHER \"<![CDATA[Kitebird]]>\" holds a CDATA section", 3}}},
      {"a self-closing price", Replace(Game("1C1C1C1C"), "<IM2CRC>1,980円</IM2CRC>", "<IM2CRC/>"),
       {{false, "<IM2CRC/> is a self-closing element", 5}}},
      {"a title wrapped over lines", Replace(Game("1D1D1D1D"), "星の旅", "星の\n      旅"),
       {{false, "TITLE \"星の\\n      旅\" has white space or line breaks", 2}}},
      {"a title with a space after it", Replace(Game("1E1E1E1E"), "星の旅", "星の旅 "),
       {{false, "has white space or line breaks around or inside it", 2}}},
      {"an entity escaped twice", Replace(Game("1F1F1F1F"), "星の旅", "Snow &amp;amp; Ice"),
       {{false, "\"&amp;amp;\" is escaped twice: the host shows \"Snow &amp; Ice\"", 2}}},
      {"a price with a full-width comma", Replace(Game("20202020"), "1,980円", "1，980円"),
       {{false, "Quorvel_PriceNumeric gives \"1，980\", not a number", 5}}},
      {"prices that are text on purpose",
       Replace(Replace(Game("21212121"), "1,980円", "￥3,980"), "Kitebird Soft", "1,980円(税込)"), {}},
      {"an impossible date", Game("22223333", "2005年2月30日"),
       {{false, "IM1CRC \"2005年2月30日\" is no date of the calendar; the host shows it as \"2005-02-30\"", 6}}},
      {"a leap day", Game("22224444", "2004年2月29日"), {}},
      {"a date with a trailing space, shown right", Game("22225555", "2005年3月5日 "), {}},
      {"a date with a space before it, shown wrong", Game("22226666", " 2005年3月5日"),
       {{true, "shows as the sale date \" 2005-03-0\", not \"2005-03-05\"", 6}}},
      {"a CRC of nine digits", Game("123456789"), {{true, "ROMCRC \"123456789\" has 9 digits", 1}}},
  };
}

struct BuiltList {
  std::string text;
  std::vector<size_t> firstLine;  // of each entry
  std::vector<size_t> lastLine;
};

BuiltList Build(const std::vector<PlantedEntry> &entries, const std::string &head) {
  BuiltList list;
  list.text = head;
  size_t line = 1 + std::count(head.begin(), head.end(), '\n');
  for (const PlantedEntry &entry : entries) {
    list.firstLine.push_back(line);
    list.text += entry.text;
    line += std::count(entry.text.begin(), entry.text.end(), '\n');
    list.lastLine.push_back(line - 1);
  }
  list.text += "</DATAFILE>\n";
  return list;
}

void ExpectPlantedMistakesFound(const std::vector<PlantedEntry> &entries, const BuiltList &list,
                                const LintResult &result, const char *variant) {
  std::vector<bool> matched(result.diagnostics.size(), false);
  for (size_t i = 0; i < entries.size(); ++i) {
    for (const Expected &want : entries[i].expected) {
      const size_t line = list.firstLine[i] + want.lineInEntry;
      bool found = false;
      for (size_t d = 0; d < result.diagnostics.size() && !found; ++d) {
        const Diagnostic &got = result.diagnostics[d];
        if (!matched[d] && got.line == line && IsError(got) == want.error &&
            got.message.find(want.fragment) != std::string::npos) {
          matched[d] = found = true;
        }
      }
      EXPECT_TRUE(found) << variant << ": " << entries[i].what << ": no "
                         << (want.error ? "error" : "warning") << " at line " << line
                         << " containing \"" << want.fragment << "\"";
    }
  }
  // Nothing else: above all nothing in a good entry, and nothing twice.
  for (size_t d = 0; d < result.diagnostics.size(); ++d) {
    if (matched[d]) continue;
    const Diagnostic &extra = result.diagnostics[d];
    const auto entry = std::upper_bound(list.firstLine.begin(), list.firstLine.end(), extra.line);
    const size_t index = static_cast<size_t>(entry - list.firstLine.begin());
    ADD_FAILURE() << variant << ": unexpected diagnostic at line " << extra.line << " ("
                  << (index == 0 ? "before the entries" : entries[index - 1].what)
                  << "): " << extra.message;
  }
  EXPECT_EQ(result.counts.errors + result.counts.warnings, result.diagnostics.size());
  EXPECT_TRUE(std::is_sorted(result.diagnostics.begin(), result.diagnostics.end(),
                             [](const Diagnostic &a, const Diagnostic &b) { return a.line < b.line; }))
      << variant;
}

TEST(Lint, NamesEveryPlantedMistakeInsideItsEntryAndNothingElse) {
  const std::vector<PlantedEntry> entries = PlantedEntries();
  const BuiltList list = Build(entries, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAFILE>\n");
  const LintResult result = LintList(list.text);
  ExpectPlantedMistakesFound(entries, list, result, "UTF-8");
  // The entry marker with an attribute is no entry to the plug-in.
  EXPECT_EQ(result.counts.entries, entries.size() - 1);
  // The duplicate names the line of the entry that holds the CRC first.
  const auto duplicate = std::find_if(result.diagnostics.begin(), result.diagnostics.end(),
                                      [](const Diagnostic &d) { return d.check == Check::kCrcDuplicate; });
  ASSERT_NE(duplicate, result.diagnostics.end());
  EXPECT_NE(duplicate->message.find("ROMCRC at line " + std::to_string(list.firstLine[0] + 1) + ":"),
            std::string::npos) << duplicate->message;
  EXPECT_EQ(duplicate->crc, "0a1b2c3d");
}

TEST(Lint, ReadsCodePage932ListsByTheirOwnBytes) {
  // The same list in code page 932 without a declaration: the date markers are then the
  // byte pairs 94 4E, 8C 8E and 93 FA, and messages quote the values as UTF-8.
  std::vector<PlantedEntry> entries;
  for (PlantedEntry &entry : PlantedEntries()) {
    if (!entry.utf8Only) entries.push_back(std::move(entry));
  }
  for (PlantedEntry &entry : entries) entry.text = platform::Utf8ToCp932Portable(entry.text);
  const BuiltList list = Build(entries, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<DATAFILE>\n");
  ExpectPlantedMistakesFound(entries, list, LintList(list.text), "code page 932");
}


struct Want {
  Check check;
  size_t line;
  const char *fragment;
};

void ExpectExactly(const std::string &what, const LintResult &result, const std::vector<Want> &wants) {
  std::vector<bool> matched(result.diagnostics.size(), false);
  for (const Want &want : wants) {
    bool found = false;
    for (size_t d = 0; d < result.diagnostics.size() && !found; ++d) {
      const Diagnostic &got = result.diagnostics[d];
      if (!matched[d] && got.check == want.check && got.line == want.line &&
          got.message.find(want.fragment) != std::string::npos) {
        matched[d] = found = true;
      }
    }
    EXPECT_TRUE(found) << what << ": no [" << InfoOf(want.check).code << "] at line " << want.line
                       << " containing \"" << want.fragment << "\"";
  }
  for (size_t d = 0; d < result.diagnostics.size(); ++d) {
    if (!matched[d]) {
      ADD_FAILURE() << what << ": unexpected [" << InfoOf(result.diagnostics[d].check).code << "] at line "
                    << result.diagnostics[d].line << ": " << result.diagnostics[d].message;
    }
  }
}

TEST(Lint, TheListAsAWhole) {
  const std::string entry = Game("0A1B2C3D");
  const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string binary = declared + entry.substr(0, 40);
  binary += std::string("\0\x01\xFF\x02", 4) + entry;
  std::string utf16le = "\xFF\xFE";
  for (char c : declared) utf16le += std::string{c, '\0'};
  std::string utf16be, utf16beMarked = "\xFE\xFF";
  for (char c : declared) utf16be += std::string{'\0', c};
  utf16beMarked += utf16be;
  struct Case {
    const char *what;
    std::string text;
    std::vector<Want> wants;
  };
  const Case cases[] = {
      {"empty", "", {{Check::kEmptyList, 1, "the list is empty"}}},
      {"only white space", " \n\t\n", {{Check::kEmptyList, 1, "the list is empty"}}},
      {"UTF-16 with a byte-order mark", utf16le, {{Check::kUtf16, 1, "the list is UTF-16"}}},
      {"UTF-16 without one", utf16be, {{Check::kUtf16, 1, "the list is UTF-16"}}},
      {"UTF-16 big-endian with a byte-order mark", utf16beMarked, {{Check::kUtf16, 1, "the list is UTF-16"}}},
      {"binary: a NUL inside an entry", binary,
       {{Check::kNulByte, 4, "a NUL byte: the file holds binary data, and the host reads the list only up to here (the 1 entry after it is never read)"},
        {Check::kElementMissing, 2, "entry has no"}}},
      {"binary from the start", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10),
       {{Check::kNoEntries, 1, "no entry marker"}, {Check::kNulByte, 1, "finding no <GAME> entry before it (no entry follows it)"}}},
      {"no entry", declared + "<DATAFILE><TITLE>x</TITLE></DATAFILE>\n",
       {{Check::kNoEntries, 1, "the list has no entry marker <GAME>"}}},
      {"only a marker with attributes", "<GAME id=\"1\"><ROMCRC>12345678</ROMCRC>",
       {{Check::kNoEntries, 1, "the list has no entry marker <GAME>"},
        {Check::kMarkerInexact, 1, "no entry holds what follows and every column shows FieldNotFound"},
        {Check::kKeyBeforeMarker, 1, "ROMCRC stands before the first entry marker"}}},
      {"a key before the first entry", "<ROMCRC>12345678</ROMCRC>" + declared + entry,
       {{Check::kKeyBeforeMarker, 1, "ROMCRC stands before the first entry marker"}}},
      {"UTF-8 declared in lower case", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + entry, {}},
      {"code page 932 without a declaration", platform::Utf8ToCp932Portable(entry), {}},
      {"ASCII without a declaration",
       "<GAME><ROMCRC>0A1B2C3D</ROMCRC><TITLE>Plain</TITLE><PUBLISHER>P</PUBLISHER><SOURCEROM>S"
       "</SOURCEROM><IM2CRC>100</IM2CRC><IM1CRC></IM1CRC><LOCATION>1</LOCATION><RELEASENUMBER>1"
       "</RELEASENUMBER><SAVETYPE>1999</SAVETYPE></GAME>",
       {}},
      {"CR-only line ends count as lines", "<?xml version=\"1.0\"?>\r<GAME>\r<ROMCRC>12 34</ROMCRC>\r</GAME>",
       {{Check::kKeySpace, 3, "has white space in it"}, {Check::kElementMissing, 2, "entry has no"}}},
      {"CR LF line ends", "<?xml version=\"1.0\"?>\r\n<GAME>\r\n<ROMCRC>12 34</ROMCRC>\r\n</GAME>",
       {{Check::kKeySpace, 3, "has white space in it"}, {Check::kElementMissing, 2, "entry has no"}}},
  };
  for (const Case &c : cases) ExpectExactly(c.what, LintList(c.text), c.wants);
}

// What the plug-in will do with the encoding, said once, at the line that decides it.
TEST(Lint, JudgesTheEncodingOnce) {
  std::string games;
  for (int i = 0; i < 30; ++i) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", 0x10000000 + i);
    games += Game(crc);
  }
  const std::string sjis = platform::Utf8ToCp932Portable(games);
  // A code-page-932 list whose first line is a comment naming UTF-8: 30 entries with
  // four non-ASCII values each, one error at line 1 and nothing per value.
  {
    const LintResult result = LintList("<!-- UTF-8 版から変換 -->\n" + sjis);
    ExpectExactly("a comment naming UTF-8", result,
                  {{Check::kEncodingMismatch, 1,
                    "(there is no \"?>\" before it, and the text \"UTF-8\" stands in a comment on line 1"}});
    ASSERT_EQ(result.diagnostics.size(), 1u);
    EXPECT_NE(result.diagnostics[0].message.find("120 of its 120 values"), std::string::npos)
        << result.diagnostics[0].message;
  }
  // Declared UTF-8, saved as code page 932.
  ExpectExactly("declared UTF-8, bytes code page 932",
                LintList("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + sjis),
                {{Check::kEncodingMismatch, 1, "its declaration names UTF-8"}});
  // UTF-8 without a declaration: one error at line 1.
  ExpectExactly("UTF-8 without a declaration", LintList("<?xml version=\"1.0\"?>\n" + games),
                {{Check::kEncodingMismatch, 1, "the list is UTF-8, but the plug-in takes every value as code page 932"}});
  ExpectExactly("UTF-8 named only after the declaration", LintList("<?xml version=\"1.0\"?><!-- UTF-8 -->\n" + games),
                {{Check::kEncodingMismatch, 1, "(its declaration names no encoding)"}});
  // A declaration naming another encoding is named, at its line, as what to change.
  ExpectExactly("UTF-8 declared as Shift_JIS", LintList("\n<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + games),
                {{Check::kEncodingMismatch, 2,
                  "(its declaration names encoding=\"Shift_JIS\"): the host shows 120 of its 120 values with "
                  "non-ASCII text garbled and sale dates written with 年月日 as NoValue; change the declaration "
                  "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?> to <?xml version=\"1.0\" encoding=\"UTF-8\"?>"}});
  ExpectExactly("UTF-8 without any declaration", LintList(games),
                {{Check::kEncodingMismatch, 1, "nothing names UTF-8 before the first \"?>\""}});
  // One stray Shift-JIS title in a UTF-8 list without a declaration is named at its own
  // line; the list as a whole is still judged UTF-8 at the top.
  {
    std::string mixed = games;
    const std::string stray = platform::Utf8ToCp932Portable("迷子の題");
    mixed.replace(mixed.find("星の旅", 500), std::string("星の旅").size(), stray);
    const size_t line = 1 + std::count(mixed.begin(), mixed.begin() + mixed.find(stray), '\n');
    ExpectExactly("one stray title in a UTF-8 list without a declaration", LintList(mixed),
                  {{Check::kEncodingMismatch, 1, "the host shows 119 of its 120 values with non-ASCII text garbled"},
                   {Check::kEncodingStray, line, "is code page 932 (bytes 96 C0 8E 71), unlike the rest of the list"}});
  }
  // Declared UTF-8 with one value in code page 932: that value alone, at its line.
  {
    std::string mixed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + games;
    mixed.replace(mixed.find("星の旅"), std::string("星の旅").size(), platform::Utf8ToCp932Portable("迷子の題"));
    ExpectExactly("one stray value", LintList(mixed), {{Check::kEncodingStray, 4, "is code page 932 (bytes 96 C0"}});
  }
}

// What the plug-in does with odd bytes, not what they look like: a byte-order mark is
// mentioned, never a verdict; a key is "never found" only where ">CRC</ROMCRC>" is not.
TEST(Lint, OddBytesJudgedByWhatThePluginDoes) {
  const std::string bom = "\xEF\xBB\xBF", head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string games = Game("10000001") + Game("10000002", "2006年") + Game("10000003");
  ExpectExactly("code page 932 after a byte-order mark, no declaration",
                LintList(bom + platform::Utf8ToCp932Portable(games)), {});
  ExpectExactly("UTF-8 after a byte-order mark, no declaration", LintList(bom + games),
                {{Check::kEncodingMismatch, 1, "(the file even begins with a UTF-8 byte-order mark)"}});
  ExpectExactly("an opening tag misspelt",
                LintList(head + Replace(Game("5A17C0DE"), "<ROMCRC>", "<ROMCR>")),
                {{Check::kKeyNoOpening, 3, "(the key is opened by \"<ROMCR>\"): the host finds the CRC all the same"}});
  ExpectExactly("an attribute holding a '>'",
                LintList(head + Replace(Game("6B28D1EF"), "<ROMCRC>", "<ROMCRC id=\"a>b\">") + Game("6B28D1EF")),
                {{Check::kCrcDuplicate, 14, "CRC 6B28D1EF is already held by an earlier entry, its ROMCRC at line 3"}});
  ExpectExactly("a key cut by other markup",
                LintList(head + Replace(Game("5A17C0DE"), "<ROMCRC>5A17C0DE", "<ROMCRC>5A<b>17C0DE")),
                {{Check::kKeyUnclosed, 3, "ROMCRC \"5A\" is not followed by </ROMCRC>"},
                 {Check::kKeyNoOpening, 3, "(the key is opened by \"<b>\")"}});
}

// A title of megabytes is judged by its ends and its line breaks without handing all of it
// over: the same white-space verdict as a short one, in both encodings, whatever
// character or entity its ends split.
TEST(Lint, ALongValueIsJudgedAsAShortOne) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string middle;
  while (middle.size() < (size_t{1} << 20) + 100) middle += "日本&amp;x";
  struct Case {
    const char *what;
    std::string start, end;
    bool whitespace;
  };
  const Case cases[] = {
      {"nothing around it", "a", "z", false},      {"a space first", " a", "z", true},
      {"a space last", "a", "z ", true},           {"a line break inside", "a\n", "z", true},
      {"a line break far from both ends", "a" + std::string(100, 'b') + "\n", std::string(100, 'y') + "z", true},
      {"a CR inside", "a", "\r日z", true},          {"entities at both ends", "&amp;", "&lt;", false},
      {"a character at the very end", "日", "本", false},
  };
  for (const Case &c : cases) {
    for (const bool utf8 : {true, false}) {
      const std::string title = c.start + middle + c.end;
      const std::string game = Game("0A1B2C3D", "2005年3月5日", "7", "0123", "2005", title);
      const std::string list = utf8 ? head + game : platform::Utf8ToCp932Portable(game);
      const LintResult result = LintList(list);
      const bool found = std::any_of(result.diagnostics.begin(), result.diagnostics.end(),
                                     [](const Diagnostic &d) { return d.check == Check::kValueWhitespace; });
      EXPECT_EQ(found, c.whitespace) << c.what << (utf8 ? " (UTF-8)" : " (code page 932)");
    }
  }
}

// Code-page-932 values that are valid UTF-8 too are the list's own when UTF-8 makes no
// sense of them (half-width katakana read as phonetic letters, the NEC-selected kanji as
// Hangul); where both readings make sense nothing is said; only a value that makes sense
// in the other encoding alone is stray.
TEST(Lint, AValueIsStrayOnlyWhereTheOtherEncodingAloneMakesSenseOfIt) {
  const std::string kana = platform::Utf8ToCp932Portable("ﾃｸﾉｽ"), kana2 = platform::Utf8ToCp932Portable("ﾊｲﾃｸ"),
                    kana3 = platform::Utf8ToCp932Portable("ﾃｰﾏｰ"), both = platform::Utf8ToCp932Portable("ﾃｸ");
  const std::string nec = "\xED\x95\x97\x7A";  // 﨑陽, 﨑 as Windows writes its NEC-selected form
  const std::string ibm = "\xEE\xE0\x8B\x8B";  // 髙橋
  for (const std::string &value : {kana, kana2, kana3, both, nec}) ASSERT_EQ(FirstInvalidUtf8(value), std::string::npos);
  std::string clean;
  unsigned crc = 0x70000000;
  auto next = [&crc] {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc++);
    return std::string(text);
  };
  for (const std::string &maker : {kana, kana2, kana3, both}) {
    clean += Replace(platform::Utf8ToCp932Portable(Game(next())), "Kitebird Soft", maker);
  }
  for (const std::string &title : {nec, ibm, nec + " " + kana}) {
    clean += Replace(platform::Utf8ToCp932Portable(Game(next())), "\x90\xAF\x82\xCC\x97\xB7", title);
  }
  const std::string sjisDeclaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";
  const std::string utf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Lines of Game(): 0 marker, 1 ROMCRC, 2 TITLE; the declaration takes line 1.
  ExpectExactly("a clean code-page-932 list", LintList(clean), {});
  ExpectExactly("the same, declared", LintList(sjisDeclaration + clean), {});
  ExpectExactly("the NEC-selected kanji in a UTF-8 list",
                LintList(utf8Declaration + Replace(Game("71000000"), "星の旅", nec)),
                {{Check::kEncodingStray, 4, "is code page 932 (bytes ED 95 97 7A), not UTF-8"}});
  ExpectExactly("half-width katakana that UTF-8 reads as phonetic letters, in a UTF-8 list",
                LintList(utf8Declaration + Replace(Game("71000001"), "星の旅", kana)),
                {{Check::kEncodingStray, 4, "is code page 932 (bytes C3 B8 C9 BD), not UTF-8"}});
  ExpectExactly("a UTF-8 title in the clean code-page-932 list",
                LintList(clean + Replace(platform::Utf8ToCp932Portable(Game("71000002")), "\x90\xAF\x82\xCC\x97\xB7",
                                         "星の旅")),
                {{Check::kEncodingStray, 7 * 11 + 3, "is UTF-8, but the list is read as code page 932"}});
  // A maker written "ﾃｸ" reads as "ø" too: in a UTF-8 list it is taken as UTF-8, never as stray.
  ExpectExactly("valid and plausible in both", LintList(utf8Declaration + Replace(Game("71000003"), "Kitebird Soft", both)),
                {{Check::kCp932Approximated, 5, "holds ø (U+00F8)"}});
}

// One cause, one line at the cause: a marker nested in an entry or inside a comment, a
// misspelt marker or element, a second key. Each is an error: the host shows another
// entry's data or FieldNotFound.
TEST(Lint, OneLinePerCauseAtTheCause) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string first = Game("00000001"), inner = Game("22222222");
  // Lines: head 1, first 2-12, the entry under test from 13 (marker 13, ROMCRC 14, TITLE 15).
  struct Case {
    const char *what;
    std::string entry;
    std::vector<Want> wants;
  };
  const Case cases[] = {
      {"a <GAME> nested before the entry's own elements", Replace(Game("11111111"), "  <TITLE>", inner + "  <TITLE>"),
       {{Check::kEntryNested, 15, "this <GAME> stands inside the entry at line 13, before its </GAME>"}}},
      {"a comment swallowing </GAME><GAME>",
       Replace(Game("11111111"), "  <TITLE>", "  <!-- from the old list:\n</GAME>\n<GAME>\n  -->\n  <TITLE>"),
       {{Check::kEntryNested, 17, "this <GAME> stands inside a comment <!-- -->"}}},
      {"a misspelt marker", Replace(Replace(Game("11111111"), "<GAME>", "<GMAE>"), "</GAME>", "</GMAE>"),
       {{Check::kMarkerInexact, 13, "entry marker <GMAE> is not exactly <GAME>"}}},
      {"a misspelt element", Replace(Game("11111111"), "PUBLISHER>", "PUBLISER>"),
       {{Check::kElementMisspelt, 16, "<PUBLISER> is not <PUBLISHER>: the plug-in reads only <PUBLISHER>, so the maker shows FieldNotFound"}}},
      {"a second game without its marker", Replace(Game("11111111"), "</GAME>\n", "") + Replace(Game("33333333"), "<GAME>\n", ""),
       {{Check::kKeySecond, 23, "a second ROMCRC in the entry at line 13"}}},
      {"an entry left open at the end of the list", Replace(Replace(Game("11111111"), "</GAME>\n", ""), "  <SAVETYPE>2005</SAVETYPE>\n", ""),
       {{Check::kElementMissing, 13, "entry has no SAVETYPE"}}},
      {"an entry pasted from a list in the other encoding: one line naming its values, no second one for the date",
       platform::Utf8ToCp932Portable(Game("11111111")),
       {{Check::kEncodingStray, 15, "4 values of this entry are code page 932, unlike the rest of the list: TITLE \"星の旅\""}}},
      {"a list that never closes its entries: a missing element is only missing",
       Replace(Replace(Game("11111111"), "</GAME>\n", ""), "  <TITLE>星の旅</TITLE>\n", "") +
           Replace(Game("33333333"), "</GAME>\n", ""),
       {{Check::kElementMissing, 13, "entry has no TITLE"}}},
      {"GAMES, NAME, GATE and DATE are no misspellings",
       Replace(Game("11111111"), "</GAME>", "<GAMES></GAMES><NAME>n</NAME><GATE>g</GATE><DATE>1</DATE></GAME>"), {}},
      {"a key struck beside the right one", Replace(Replace(Game("11111111"), "<GAME>", "<GANE>"), "</GAME>", "</GANE>"),
       {{Check::kMarkerInexact, 13, "entry marker <GANE> is not exactly <GAME>"}}},
  };
  for (const Case &c : cases) {
    const LintResult result = LintList(head + first + c.entry);
    ExpectExactly(c.what, result, c.wants);
    for (const Diagnostic &d : result.diagnostics) EXPECT_TRUE(IsError(d) || c.wants.empty() || d.check == Check::kElementMissing) << c.what;
  }
}

// Values the host shows otherwise than meant, each named inside its entry with what the
// host shows.
TEST(Lint, NamesWhatTheHostShowsOtherwiseThanMeant) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Lines of Game() after the declaration: marker 2, TITLE 4, IM2CRC 7, IM1CRC 8.
  struct Case {
    const char *what;
    std::string entry;
    std::vector<Want> wants;
  };
  const Case cases[] = {
      {"a comment inside a value", Game("11111111", "2005年3月5日", "7", "0123", "2005", "星の旅<!-- 仮 -->"),
       {{Check::kValueComment, 4, "holds a comment <!-- -->, which the plug-in does not skip: the host shows \"星の旅<!-- 仮 -->\""}}},
      {"an entity without its ;", Game("11111111", "2005年3月5日", "7", "0123", "2005", "Tom &amp Jerry"),
       {{Check::kEntityUnknown, 4, "\"&amp\" lacks its \";\", so the plug-in does not decode it: the host shows \"Tom &amp Jerry\"; write &amp;"}}},
      {"a sale date and a price swapped", Replace(Game("11111111", "1,980円"), "<IM2CRC>1,980円", "<IM2CRC>2005年3月5日"),
       {{Check::kValuesSwapped, 7, "the host shows the price \"2005年3月5日\" and the sale date NoValue"}}},
      {"a tab inside a title", Game("11111111", "2005年3月5日", "7", "0123", "2005", "星の\t旅"),
       {{Check::kValueWhitespace, 4, "has white space or line breaks around or inside it"}}},
      {"a wave dash: the form code page 932 has named",
       Game("11111111", "2005年3月5日", "7", "0123", "2005", "波〜線"),
       {{Check::kCp932Missing, 4, "holds 〜 (U+301C) → ～ (U+FF5E), which code page 932 lacks: the host shows \"波?線\"; use another character (the one after an arrow"}}},
      {"a space between a price and its yen", Replace(Game("11111111"), "1,980円", "1,980 円"),
       {{Check::kPriceNotNumeric, 7, "Quorvel_PriceNumeric gives \"1980 \", space included"}}},
      {"a date in another form: what to write", Game("11111111", "平成7年3月5日（日）"),
       {{Check::kDateForm, 8, "write it as \"1995年3月5日\" (the year in the Western calendar, no weekday)"}}},
      {"a date with slashes", Game("11111111", "1997/05/09"),
       {{Check::kDateForm, 8, "\"1997/05/09\" gives no sale date: the host shows NoValue; write it as \"1997年5月9日\""}}},
      {"a release number in full-width digits", Game("11111111", "2005年3月5日", "7", "０１２"),
       {{Check::kReleaseNumberStart, 10, "is written in full-width digits, which are not read as a number: the host shows BadValue; write it in ASCII digits, as 012"}}},
      {"a release number after a space", Game("11111111", "2005年3月5日", "7", " 5"),
       {{Check::kReleaseNumberStart, 10, "starts with white space: the host shows BadValue; write it without, as 5"}}},
      {"entities written right are no miss", Game("11111111", "2005年3月5日", "7", "0123", "2005", "A &amp; B &ampx &lt;"), {}},
  };
  for (const Case &c : cases) ExpectExactly(c.what, LintList(head + c.entry), c.wants);
}

TEST(Lint, WhichEntryTheHostFinds) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Lines of Game(): 0 marker, 1 ROMCRC; each entry takes 11 lines.
  ExpectExactly("the padded form stands after", LintList(head + Game("1234") + Game("00001234")),
                {{Check::kCrcShadowed, 3, "CRC 1234 is hidden by 00001234 at line 14"}});
  ExpectExactly("the padded form stands before", LintList(head + Game("00001234") + Game("1234")),
                {{Check::kCrcShadowed, 14, "CRC 1234 is hidden by 00001234 at line 3"}});
  ExpectExactly("an earlier twin inside a comment",
                LintList(head + "<!--\n" + Game("ABCD0123") + "-->\n" + Game("abcd0123")),
                {{Check::kEntryInComment, 3, "this entry stands inside a comment"},
                 {Check::kCrcDuplicate, 16, "which stands inside a comment <!-- -->"}});
  ExpectExactly("twins on one line",
                LintList("<GAME><ROMCRC>1111</ROMCRC><TITLE>a</TITLE></GAME><GAME><ROMCRC>1111</ROMCRC>"
                         "<TITLE>c</TITLE></GAME>"),
                {{Check::kCrcDuplicate, 1, "CRC 1111 is already held by an earlier entry, its ROMCRC at line 1"},
                 {Check::kElementMissing, 1, "entry has no"}, {Check::kElementMissing, 1, "entry has no"}});
  ExpectExactly("distinct CRCs of different lengths", LintList(head + Game("01234") + Game("1234")), {});
}

TEST(Lint, SilencedByCodeForTheRunOrInsideOneEntry) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string list = head + Game("11111111", "2005年", "26") +
                           Replace(Game("22222222", "2005年", "26"), "</GAME>", "<!-- lint-ignore: country-code -->\n</GAME>");
  const LintResult plain = LintList(list);
  ExpectExactly("one silenced in its entry", plain, {{Check::kCountryCode, 9, "is code 26"}});
  EXPECT_EQ(plain.counts.ignored, 1u);
  // A comment between two entries belongs to the one after it; a code no check has is
  // said to silence nothing.
  const std::string between = head + Game("11111111", "2005年", "26") +
                              "<!-- lint-ignore: country-code, no-such-check -->\n" + Game("22222222", "2005年", "26");
  ExpectExactly("a comment between entries", LintList(between),
                {{Check::kCountryCode, 9, "is code 26"},
                 {Check::kIgnoreUnknown, 13, "lint-ignore names \"no-such-check\", which is no check's code"}});
  // The entry markers the plug-in uses decide, not "</GAME>": one earlier in the entry
  // (here inside a value) leaves a later directive in its entry; one after the entry's
  // "</GAME>" with only a comment before the next marker belongs to the next entry.
  const std::string closedEarly = head + Replace(Replace(Game("22222222", "2005年", "26"), "星の旅", "a </GAME> b"),
                                                 "</GAME>\n", "<!-- lint-ignore: country-code -->\n</GAME>\n");
  ExpectExactly("a </GAME> in a value", LintList(closedEarly), {});
  const std::string twoComments = head + Game("11111111", "2005年", "26") +
                                  "<!-- lint-ignore: country-code -->\n<!-- the next one -->\n" +
                                  Game("22222222", "2005年", "26");
  ExpectExactly("two comments between entries", LintList(twoComments), {{Check::kCountryCode, 9, "is code 26"}});
  // A directive naming codes without end: a few unknown codes shown, each once, the rest
  // counted (repeats of one shown are not); the known codes among them still silence.
  std::string codes;
  for (int i = 0; i < 5000; ++i) codes += "no-such-" + std::to_string(i % 100) + " ";
  const LintResult many = LintList(head + Replace(Game("22222222", "2005年", "26"), "</GAME>",
                                                  "<!-- lint-ignore: " + codes + "country-code -->\n</GAME>"));
  size_t unknown = 0;
  for (const Diagnostic &d : many.diagnostics) unknown += d.check == Check::kIgnoreUnknown;
  EXPECT_EQ(unknown, 20u);
  EXPECT_EQ(many.counts.warnings, 20u + 4000u);  // 100 codes 50 times: 80 of them past the shown 20
  EXPECT_EQ(many.counts.errors, 0u);
  EXPECT_NE(many.diagnostics.back().message.find("(and 4,000 more"), std::string::npos) << many.diagnostics.back().message;
  LintSettings settings;
  settings.ignored.insert(Check::kCountryCode);
  const LintResult none = LintList(list, settings);
  EXPECT_TRUE(none.diagnostics.empty());
  EXPECT_EQ(none.counts.ignored, 2u);
  EXPECT_EQ(none.counts.errors, 0u);
}

// A broken or hostile file may repeat one mistake without end inside one entry: a few are
// shown, the rest counted, and the summary still counts them all.
// An entry marker the plug-in does not see: named under the CRC that follows it, whose
// game the host shows wrongly.
TEST(Lint, AnInexactMarkerIsLabelledByTheCrcAfterIt) {
  const std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Game("AAAA0001") +
                           Replace(Game("BBBB0002"), "<GAME>", "<GAME id=\"2\">");
  const LintResult result = LintList(list);
  ASSERT_EQ(result.diagnostics.size(), 1u);
  EXPECT_EQ(result.diagnostics[0].check, Check::kMarkerInexact);
  EXPECT_EQ(result.diagnostics[0].crc, "BBBB0002");
  EXPECT_EQ(result.diagnostics[0].line, 13u);
}

TEST(Lint, RepeatsInOneEntryAreCounted) {
  std::string list = "<GAME>";
  for (int i = 0; i < 1000; ++i) list += "<ROMCRC>12 34</ROMCRC>";
  const LintResult result = LintList(list);
  size_t spaces = 0;
  for (const Diagnostic &d : result.diagnostics) {
    if (d.check != Check::kKeySpace) continue;
    ++spaces;
    if (d.hidden > 0) {
      EXPECT_NE(d.message.find("(and 980 more like it in this entry, not shown)"), std::string::npos);
    }
  }
  EXPECT_EQ(spaces, 20u);
  // Each key with white space, and each key after the first (a second key: an error too).
  EXPECT_EQ(result.counts.errors, 1000u + 999u);
}

TEST(Lint, FormatsLikeACompilerWithItsCode) {
  const LintResult result = LintList("<GAME><ROMCRC>12 34</ROMCRC></GAME>");
  ASSERT_FALSE(result.diagnostics.empty());
  const std::string line = FormatDiagnostic("lists/a.xml", result.diagnostics[0]);
  EXPECT_EQ(line.rfind("lists/a.xml:1:15: error: 12 34: ROMCRC \"12 34\" has white space in it", 0), 0u) << line;
  EXPECT_NE(line.find(" [key-space]\n"), std::string::npos) << line;
  // Control characters never reach a message raw: one diagnostic, one line.
  const LintResult control =
      LintList("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Game("33333333", "2005年", "7", "\x1B[31m7"));
  ASSERT_EQ(control.diagnostics.size(), 1u) << control.diagnostics[0].message;
  const std::string shown = FormatDiagnostic("a.xml", control.diagnostics[0]);
  EXPECT_EQ(shown.find('\x1B'), std::string::npos) << shown;
  EXPECT_NE(shown.find("\\x1B"), std::string::npos) << shown;
}

// The index is kept in blocks of a million keys: the first holder of a CRC must be found
// whichever block holds it, and a key of other digits is another key.
TEST(CrcIndex, FirstHolderAcrossBlocks) {
  CrcIndex index;
  const uint64_t twin = *CrcIndex::KeyOf("0BADF00D");
  for (uint32_t i = 0; i < (1u << 20) + 5000; ++i) {
    if (i == 4000) index.Add(twin, 1000000 + i, true);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", 0x10000000u + i);
    index.Add(*CrcIndex::KeyOf(crc), i + 1, false);
  }
  index.Add(twin, 5000000, false);              // in the second block
  index.Add(*CrcIndex::KeyOf("BADF00D"), 7, false);  // 7 digits: not a twin
  index.Seal();
  const auto first = index.First(twin);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->line, 1004000u);
  EXPECT_TRUE(first->inComment);
  const auto padded = index.FirstPadded(*CrcIndex::KeyOf("BADF00D"));
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->line, 1004000u);
  EXPECT_FALSE(index.First(*CrcIndex::KeyOf("0000BEEF")));
  // Key numbers follow the Adds: the twin in the comment is number 4000, the later one
  // comes after the loop's keys.
  EXPECT_TRUE(index.IsFirstHolder(4000));
  EXPECT_FALSE(index.IsFirstHolder((1u << 20) + 5001));
  EXPECT_TRUE(index.IsFirstHolder((1u << 20) + 5002));
  EXPECT_FALSE(CrcIndex::KeyOf("123456789"));
  EXPECT_FALSE(CrcIndex::KeyOf("12G4"));
  EXPECT_FALSE(CrcIndex::KeyOf(""));
}

// Lines up to those of a 1 GiB list (2^30 line breaks) are kept exactly, and twins on
// one line are told apart by their order.
TEST(CrcIndex, ExactLinesToTheSizeLimitAndTwinsOnOneLine) {
  const size_t far = (size_t{1} << 27) + 5, last = (size_t{1} << 30) + 1;
  const uint64_t a = *CrcIndex::KeyOf("AAAA0001"), b = *CrcIndex::KeyOf("BBBB0002"), c = *CrcIndex::KeyOf("C3");
  CrcIndex index;
  index.Add(a, 3, false);         // 0
  index.Add(b, far, false);       // 1
  index.Add(c, far, false);       // 2
  index.Add(b, far, false);       // 3: a twin on the same line
  index.Add(c, last - 1, true);   // 4
  index.Add(a, last, false);      // 5
  index.Seal();
  EXPECT_EQ(index.First(a)->line, 3u);
  EXPECT_EQ(index.First(b)->line, far);
  EXPECT_EQ(index.First(c)->line, far);
  EXPECT_EQ(index.FirstPadded(c), std::nullopt);
  const bool first[] = {true, true, true, false, false, false};
  for (size_t n = 0; n < 6; ++n) EXPECT_EQ(index.IsFirstHolder(n), first[n]) << n;
}

// Japanese messages name the same mistakes at the same lines, under the same codes; only
// the message text differs, and every message of the catalog has its Japanese form.
TEST(Lint, JapaneseAtTheSameLines) {
  std::vector<PlantedEntry> entries = PlantedEntries();
  const BuiltList list = Build(entries, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAFILE>\n");
  const LintResult english = LintList(list.text);
  SetLanguage(Language::kJapanese);
  const LintResult japanese = LintList(list.text);
  SetLanguage(Language::kEnglish);
  ASSERT_EQ(english.diagnostics.size(), japanese.diagnostics.size());
  for (size_t i = 0; i < english.diagnostics.size(); ++i) {
    const Diagnostic &en = english.diagnostics[i], &ja = japanese.diagnostics[i];
    EXPECT_EQ(en.line, ja.line);
    EXPECT_EQ(en.check, ja.check);
    EXPECT_EQ(en.crc, ja.crc);
    EXPECT_NE(en.message, ja.message) << en.message;
    const std::string enLine = FormatDiagnostic("a.xml", en), jaLine = FormatDiagnostic("a.xml", ja);
    EXPECT_EQ(enLine.substr(0, enLine.find(en.crc) + en.crc.size() + 2),
              jaLine.substr(0, jaLine.find(ja.crc) + ja.crc.size() + 2));
    EXPECT_EQ(enLine.substr(enLine.rfind(" [")), jaLine.substr(jaLine.rfind(" [")));
  }
  for (size_t i = 0; i < static_cast<size_t>(Check::kCount); ++i) {
    const CheckInfo &info = InfoOf(static_cast<Check>(i));
    EXPECT_STRNE(info.help.en, info.help.ja) << info.code;
  }
}

// A value of megabytes is never converted whole (memory is bounded by the entry): the
// columns that read only its start, and a price that may be a number, are judged as the
// host reads them all the same.
TEST(Lint, ValuesOfMegabytesAreJudgedAsTheHostReadsThem) {
  std::string tail;
  for (size_t i = 0; i < (size_t{1} << 20) / 3 + 10; ++i) tail += "あ";
  std::string fullWidthDigits;
  for (size_t i = 0; i < (size_t{1} << 20) / 3 + 10; ++i) fullWidthDigits += "１";
  const struct Case {
    const char *element;
    std::string value;
    const char *fragment;
  } cases[] = {
      {"IM2CRC", fullWidthDigits + "円", "is written as a number, but with full-width digits or separators"},
      {"IM2CRC", "1 " + std::string(size_t{2} << 20, '9') + "円", "is written as a number with white space in it"},
      {"IM1CRC", "1998年3月19日" + tail, "gives no sale date: the host shows NoValue"},
      {"LOCATION", "７" + tail, "write it in ASCII digits, as 7"},
      {"RELEASENUMBER", "な" + tail, "starts with \"な\", neither an ASCII letter nor an ASCII digit"},
      {"SAVETYPE", "１９９８" + tail, "write it in ASCII digits, as 1998"},
  };
  for (const Case &c : cases) {
    const std::string open = std::string("<") + c.element + ">", close = std::string("</") + c.element + ">";
    std::string entry = Game("0A1B2C3D");
    const size_t begin = entry.find(open) + open.size();
    entry.replace(begin, entry.find(close) - begin, c.value);
    const LintResult result = LintList("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + entry);
    bool found = false;
    for (const Diagnostic &d : result.diagnostics) found = found || d.message.find(c.fragment) != std::string::npos;
    EXPECT_TRUE(found) << c.element << ": " << c.fragment;
  }
}

// One cause, named once where it is: a comment that cuts an entry (a duplicate commented
// out from inside the entry before it) gives the cut and the commented entry the host
// still finds, not what the commented entry lacks or holds twice; a comment never closed
// is named at its "<!--", not at each entry it swallows.
TEST(Lint, ACommentIsNamedAtItsCause) {
  const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LIST>\n";
  const std::string a = Game("0A0A0A0A"), b = Game("0B0B0B0B"), c = Game("0C0C0C0C");
  // A's first three lines, then the comment holding "</GAME>" and B's first four, then A's rest.
  auto lines = [](const std::string &text, size_t from, size_t to) {
    std::string out;
    size_t at = 0;
    for (size_t n = 0; at < text.size(); ++n) {
      const size_t end = text.find('\n', at) + 1;
      if (n >= from && n < to) out += text.substr(at, end - at);
      at = end;
    }
    return out;
  };
  const std::string cut = header + lines(a, 0, 3) + "<!--\n</GAME>\n" + lines(b, 0, 4) + "-->\n" + lines(a, 3, 11) + c;
  const struct Case {
    const char *what;
    std::string list;
    std::vector<std::pair<Check, size_t>> want;  // code and line
  } cases[] = {
      {"an entry cut by a comment", cut, {{Check::kEntryNested, 8}, {Check::kEntryInComment, 8}}},
      {"a comment never closed", header + a + "<!-- old entries\n" + b + c, {{Check::kEntryInComment, 14}}},
      {"a comment never closed, no entry after it", header + a + "<!-- old\n", {{Check::kEntryInComment, 14}}},
      {"closed comments: each entry in one named", header + "<!--\n" + b + "-->\n<!--\n" + c + "-->\n",
       {{Check::kEntryInComment, 4}, {Check::kEntryInComment, 17}}},
  };
  for (const Case &c : cases) {
    const LintResult result = LintList(c.list);
    std::vector<std::pair<Check, size_t>> got;
    std::string all;
    for (const Diagnostic &d : result.diagnostics) {
      got.emplace_back(d.check, d.line);
      all += std::to_string(d.line) + ": " + d.message + "\n";
    }
    EXPECT_EQ(got, c.want) << c.what << "\n" << all;
  }
  // Half a list pasted from a code-page-932 file, its declaration and root along: named
  // once at that declaration, not at each entry it brought; in the same encoding, nothing.
  const std::string pasted = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<LIST>\n" + Game("0D0D0D0D") + Game("0E0E0E0E");
  const LintResult other = LintList(header + a + b + c + platform::Utf8ToCp932Portable(pasted));
  ASSERT_EQ(other.diagnostics.size(), 1u);
  EXPECT_EQ(other.diagnostics[0].check, Check::kEncodingStray);
  EXPECT_EQ(other.diagnostics[0].line, 36u);
  EXPECT_NE(other.diagnostics[0].message.find("2 entries after it hold values in code page 932"), std::string::npos)
      << other.diagnostics[0].message;
  EXPECT_TRUE(LintList(header + a + b + c + pasted).diagnostics.empty());
  const LintResult rootOnly = LintList(header + a + b + c + platform::Utf8ToCp932Portable("<LIST>\n" + Game("0D0D0D0D")));
  ASSERT_EQ(rootOnly.diagnostics.size(), 1u);
  EXPECT_EQ(rootOnly.diagnostics[0].line, 36u);
  EXPECT_NE(rootOnly.diagnostics[0].message.find("a second <LIST> in the middle of the list"), std::string::npos)
      << rootOnly.diagnostics[0].message;
  const LintResult swallowed = LintList(header + a + "<!-- old entries\n" + b + c);
  ASSERT_EQ(swallowed.diagnostics.size(), 1u);
  EXPECT_NE(swallowed.diagnostics[0].message.find("this comment <!-- is never closed, and the plug-in does not skip "
                                                  "comments: the host still finds the 2 entries after it"),
            std::string::npos) << swallowed.diagnostics[0].message;
}

// How a maintainer reads the messages: an invisible character is named with its place and
// what to do, a reference by the character it stands for, a number in full-width digits by
// what to write; and no message carries a character code page 932 lacks (〜 U+301C).
TEST(Lint, MessagesNameWhatAMaintainerCannotSee) {
  const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const struct Case {
    std::string entry;
    const char *en;  // a part of the English message
    const char *ja;  // a part of the Japanese one
  } cases[] = {
      {Game("01010101", "2005年3月5日", "7", "0123", "2005", "Star\u00A0Caravan"),
       "holds a no-break space (U+00A0), an invisible character code page 932 lacks: the host shows \"Star?Caravan\"; "
       "write an ordinary space (U+0020) instead, or delete it",
       "の途中にノーブレークスペース (U+00A0)があります。目に見えない文字で"},
      {Game("02020202", "2005年3月5日", "7", "0123", "2005", "\u200BStar"), "a zero-width space (U+200B) at the start",
       "の先頭にゼロ幅スペース (U+200B)があります。目に見えない文字で、コードページ 932 にありません。ホストには「?Star」と表示されます。削除してください"},
      {Game("03030303", "2005年3月5日", "7", "0123", "2005", "Star\uFEFF"), "a byte-order mark (U+FEFF) at the end",
       "の末尾にBOM（バイト順マーク） (U+FEFF)があります"},
      {Game("\u30000404040"), "holds a full-width space (U+3000) at the start: the host never matches it",
       "の先頭に全角スペース (U+3000)があります。キーは CRC そのものでなければならず、ホストはこのエントリを見つけられません"},
      {Game("05050505", "2005年3月5日", "7", "なし"), "where there is no number, leave the element empty",
       "は英字・半角数字ではない「な」で始まります。ホストでは BadValue になります。数値（0123）か、英字・半角数字で始まるテキストを書いてください。"
       "番号がないときは空の要素 <RELEASENUMBER></RELEASENUMBER> にしてください"},
      {Replace(Game("06060606"), "<TITLE>", "<TITLE >"), "<TITLE > has white space after its name",
       "<TITLE > はタグ名の後に空白があります"},
      {Replace(Replace(Game("07070707"), "<TITLE>星の旅</TITLE>", "<TITLE />"), "</GAME>", "</GAME>"),
       "<TITLE /> is a self-closing element", "<TITLE /> は空要素タグで"},
      {Replace(Game("08080808"), "1,980円", "\u00A51,980"), "write ￥ (U+FFE5) instead", "代わりに ￥ (U+FFE5) を書いてください"},
      {Game("09090909", "1998年3月19日\u3000"), "write it as \"1998年3月19日\" (remove the full-width space (U+3000) at the end)",
       "「1998年3月19日」と書いてください（末尾の全角スペース (U+3000)を消して）"},
      {Game("0A0A0A0A", "2005年3月5日", "7", "0123", "2005", "x&hellip;"), "write \"…\" itself",
       "「&hellip;」は HTML の実体参照で"},
      {Game("0B0B0B0B", "2005年3月5日", "7", "0123", "2005", "x&#160;y"),
       "is a character reference, which the plug-in does not decode",
       "は文字参照で、プラグインは解釈しません（解釈するのは &amp; &lt; &gt; &quot; &apos; の5つだけ）。書いたとおりに残ります。"
       "ホストには「x&#160;y」と表示されます。ノーブレークスペース (U+00A0)そのものを書いてください"},
      {Game("0C0C0C0C", "1998春"), "expected a 4-digit year with 年",
       "は発売日にならず、NoValue になります。2005年3月5日 のように、西暦4桁に「年」、月（1～12）に「月」、日に「日」を付けて書いてください（月・日は省略可）"},
      {Game("0D0D0D0D", "2005年3月5日", "７"), "is written in full-width digits, which the host does not read as a number: it "
       "reads code 0 and shows the country (E); write it in ASCII digits, as 7",
       "LOCATION \"７\" は全角数字で書かれていて、ホストは数値として読まず、コード 0 として読み、国は (E) と表示されます。半角で 7 と書いてください"},
      {Game("0E0E0E0E", "2005年3月5日", "7", "0123", "１９９８"), "written in full-width digits", "半角で 1998 と書いてください"},
  };
  for (const Case &c : cases) {
    for (const Language language : {Language::kEnglish, Language::kJapanese}) {
      SetLanguage(language);
      const LintResult result = LintList(header + c.entry);
      SetLanguage(Language::kEnglish);
      const char *want = language == Language::kEnglish ? c.en : c.ja;
      std::string all;
      for (const Diagnostic &d : result.diagnostics) {
        all += d.message + "\n";
        EXPECT_EQ(d.message.find("\xE3\x80\x9C"), std::string::npos) << d.message;  // 〜
      }
      EXPECT_NE(all.find(want), std::string::npos) << "want: " << want << "\ngot:\n" << all;
    }
  }
}

// What the host shows for a sale date: the plug-in's rewriting, then its 11-byte buffer.
TEST(CellView, SaleDateAsTheHostReadsIt) {
  const std::string year = "\x94\x4E", month = "\x8C\x8E", day = "\x93\xFA";
  struct Case {
    std::string value;
    int32_t result;
    std::string shown;
  };
  const Case cases[] = {
      {"2005" + year + "3" + month + "5" + day, 10, "2005-03-05"},
      {"2001" + year + "1" + month + "1" + day, 10, "2001-01-01"},
      {"2005" + year + "10" + month + "1" + day, 10, "2005-10-01"},
      {"2005" + year + "3" + month, 7, "2005-03"},
      {"2005" + year, 4, "2005"},
      {"3" + month + "5" + day, 4, "3-05"},
      {"2005" + year + "3" + month + "\x8F\xE3\x8F\x7B", 10, "2005-03\x8F\xE3\x8F"},  // 上旬, cut
      {"\x95\xBD\x90\xAC" "17" + year + "3" + month + "5" + day, QUORVEL_NO_VALUE, ""},  // 12 bytes
      {year, QUORVEL_NO_VALUE, ""},
      {"2005/03/05", QUORVEL_NO_VALUE, ""},
      {"", QUORVEL_NO_VALUE, ""},
  };
  for (const Case &c : cases) {
    const Cell cell = ViewCell(kIm1Crc, c.value);
    EXPECT_EQ(cell.result, c.result) << c.value;
    EXPECT_EQ(cell.text, c.shown) << c.value;
  }
}

}  // namespace
}  // namespace quorvel::probe::lint

namespace quorvel::probe::lint {
namespace {

// Each diagnostic's span: its line and column (characters of the list's encoding, a
// code-page-932 pair one character), where it ends, and the same as byte offsets.
TEST(LintSpans, ColumnsInCharactersOfTheListsEncoding) {
  struct Want {
    Check check;
    size_t line, column, endLine, endColumn;
    std::string_view from;  // the bytes the span begins with
  };
  const std::vector<Want> wants = {
      {Check::kKeySpace, 2, 15, 2, 20, " 1A2B"},
      {Check::kEntityDouble, 3, 13, 3, 23, "&amp;amp;x"},
      {Check::kElementMissing, 2, 1, 2, 7, "<GAME>"},
  };
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAME><ROMCRC> 1A2B</ROMCRC>\n"
                           "  <TITLE>星の旅&amp;amp;x</TITLE>\n</GAME>\n";
  std::string sjis = platform::Utf8ToCp932Portable(utf8);
  sjis.replace(sjis.find("UTF-8"), 5, "Shift_JIS");
  std::string crlf;
  for (char c : utf8) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const auto &[what, list] : {std::pair{"UTF-8", utf8}, std::pair{"code page 932", sjis}, std::pair{"CR LF", crlf}}) {
    SCOPED_TRACE(what);
    const LintResult result = LintList(list);
    for (const Want &want : wants) {
      const auto found = std::find_if(result.diagnostics.begin(), result.diagnostics.end(),
                                      [&](const Diagnostic &d) { return d.check == want.check; });
      ASSERT_NE(found, result.diagnostics.end()) << InfoOf(want.check).code;
      EXPECT_EQ(found->line, want.line) << InfoOf(want.check).code;
      EXPECT_EQ(found->column, want.column) << InfoOf(want.check).code;
      EXPECT_EQ(found->endLine, want.endLine) << InfoOf(want.check).code;
      EXPECT_EQ(found->endColumn, want.endColumn) << InfoOf(want.check).code;
      EXPECT_EQ(list.substr(found->begin, want.from.size()), want.from) << InfoOf(want.check).code;
      EXPECT_GE(found->end, found->begin);
    }
  }
  // A list on one line: the column of an entry's mistake counts the entries before it.
  const std::string oneLine = "<GAME><ROMCRC>1</ROMCRC></GAME><GAME><ROMCRC> 2</ROMCRC></GAME>";
  const LintResult result = LintList(oneLine);
  const auto space = std::find_if(result.diagnostics.begin(), result.diagnostics.end(),
                                  [](const Diagnostic &d) { return d.check == Check::kKeySpace; });
  ASSERT_NE(space, result.diagnostics.end());
  EXPECT_EQ(space->column, oneLine.find(" 2") + 1);
  EXPECT_EQ(space->begin, oneLine.find(" 2"));
  // Verdicts on the whole list have no place.
  const LintResult empty = LintList("");
  ASSERT_FALSE(empty.diagnostics.empty());
  EXPECT_EQ(empty.diagnostics.front().column, 0u);
}

}  // namespace
}  // namespace quorvel::probe::lint
