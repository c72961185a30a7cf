// lint_test.cpp - the list doctor on planted mistakes, among valid and unusual entries.
#include <gtest/gtest.h>

#include <algorithm>

#include "lint/lint_columns.h"
#include "lint/lint_diagnostics.h"
#include "platform/codepage.h"

namespace quorvel::probe::lint {
namespace {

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
      {"an entry marker with an attribute", Replace(Game("5E5E5E5E"), "<GAME>", "<GAME id=\"601\">"),
       {{true, "entry marker <GAME id=\"601\"> is not exactly <GAME>", 0}}},
      {"white space around the key", Game(" 2D02A028"), {{true, "has white space in it", 1}}},
      {"a key that is not hex", Game("2D02G028"), {{true, "holds \"G\", which is no hexadecimal digit", 1}}},
      {"a key an earlier entry holds (lower case here)", Game("0a1b2c3d"),
       {{true, "is already held by the entry at line ", 1}}},
      {"an entry without two column elements",
       Replace(Replace(Game("11111111"), "  <IM1CRC>2005年3月5日</IM1CRC>\n", ""),
               "  <SAVETYPE>2005</SAVETYPE>\n", ""),
       {{false, "entry has no IM1CRC, SAVETYPE", 0}}},
      {"month 13", Game("22222222", "1995年13月5日"),
       {{true, "IM1CRC \"1995年13月5日\" shows as the sale date \"1995-13-05\"", 6}}},
      {"an era year", Game("33333333", "平成7年"), {{true, "shows as the sale date \"平成7\"", 6}}},
      {"another separator", Game("44444444", "2005/03/05"), {{true, "shows no sale date (NoValue)", 6}}},
      {"a date longer than ten bytes", Game("55555555", "2005年3月上旬"),
       {{true, "shows as the sale date \"2005-03上\xEF\xBF\xBD\"", 6}}},
      {"a day without a month", Game("66666666", "2005年5日"), {{true, "shows as the sale date \"2005-05\"", 6}}},
      {"an empty country", Game("77777777", "2005年", ""),
       {{true, "LOCATION \"\" is empty: the host reads code 0 and shows the country (E)", 7}}},
      {"a country as a name", Game("88888888", "2005年", "Japan"),
       {{true, "is not a number: the host reads code 0 and shows the country (E)", 7}}},
      {"country 26", Game("99999999", "2005年", "26"), {{true, "is code 26, outside the table", 7}}},
      {"country -1", Game("AAAAAAAA", "2005年", "-1"), {{true, "is code -1, outside the table", 7}}},
      {"a country with words after it", Game("ABABABAB", "2005年", "16 Europe"),
       {{false, "is read as code 16, shown as (EU); the host drops \" Europe\"", 7}}},
      {"year 1849", Game("BBBBBBBB", "2005年", "7", "1", "1849"), {{true, "is read as 1849, outside 1850-2060", 9}}},
      {"year 2061", Game("CCCCCCCC", "2005年", "7", "1", "2061"), {{true, "is read as 2061, outside 1850-2060", 9}}},
      {"a year in words", Game("DDDDDDDD", "2005年", "7", "1", "unknown"), {{true, "is not a number: shows BadValue", 9}}},
      {"a release number in brackets", Game("EEEEEEEE", "2005年", "7", "(7)"),
       {{true, "RELEASENUMBER \"(7)\" starts with \"(\", neither a letter nor a digit", 8}}},
      {"a release number with a full-width first character", Game("EFEFEFEF", "2005年", "7", "第3版"),
       {{true, "starts with \"第\"", 8}}},
      {"an entity the plug-in does not decode", Game("FFFFFFFF", "2005年", "7", "1", "2005", "Caf&eacute;"),
       {{false, "\"&eacute;\" is none of the entities the plug-in decodes", 2}}},
      {"a bare ampersand", Game("FEFEFEFE", "2005年", "7", "1", "2005", "Rock & Roll"),
       {{false, "\"&\" is none of the entities", 2}}},
      {"an attribute on a column element", Replace(Game("12121212"), "<TITLE>", "<TITLE lang=\"ja\">"),
       {{true, "<TITLE> carries attributes", 2}}},
      {"an element that is not closed in its entry", Replace(Game("13131313"), "</TITLE>", ""),
       {{true, "TITLE is not closed by </TITLE>", 2}}},
      {"an element written twice", Replace(Game("14141414"), "</TITLE>", "</TITLE><TITLE>Two</TITLE>"),
       {{false, "a second TITLE in this entry is never shown", 2}}},
      {"an entry without a key", Replace(Game("15151515"), "  <ROMCRC>15151515</ROMCRC>\n", ""),
       {{true, "entry has no ROMCRC element", 0}}},
      {"bytes that are not UTF-8", Game("16161616", "2005年", "7", "1", "2005", "Caf\xE9"),
       {{true, "holds bytes that are not UTF-8 (E9", 2}}, true},
      {"a character code page 932 lacks", Game("17171717", "2005年", "7", "1", "2005", "Orbit ☄"),
       {{false, "holds ☄ (U+2604), which code page 932 lacks: the host shows \"?\"", 2}}, true},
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
        if (!matched[d] && got.line == line && got.error == want.error &&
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
  EXPECT_EQ(result.errors + result.warnings, result.diagnostics.size());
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
  EXPECT_EQ(result.entries, entries.size() - 1);
  // The duplicate names the line of the entry that holds the CRC first.
  const auto duplicate = std::find_if(result.diagnostics.begin(), result.diagnostics.end(),
                                      [](const Diagnostic &d) { return d.message.find("already held") != std::string::npos; });
  ASSERT_NE(duplicate, result.diagnostics.end());
  EXPECT_NE(duplicate->message.find("entry at line " + std::to_string(list.firstLine[0]) + ":"),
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

TEST(Lint, TheListAsAWhole) {
  const std::string entry = Game("0A1B2C3D");
  const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string binary = declared + entry.substr(0, 40);
  binary += std::string("\0\x01\xFF\x02", 4) + entry;
  std::string utf16le = "\xFF\xFE";
  for (char c : declared) utf16le += std::string{c, '\0'};
  std::string utf16be;
  for (char c : declared) utf16be += std::string{'\0', c};
  struct Case {
    const char *what;
    std::string text;
    std::vector<Expected> expected;  // lines counted from 1
  };
  const Case cases[] = {
      {"empty", "", {{true, "the list is empty", 1}}},
      {"only white space", " \n\t\n", {{true, "the list is empty", 1}}},
      {"UTF-16 with a byte-order mark", utf16le, {{true, "the list is UTF-16", 1}}},
      {"UTF-16 without one", utf16be, {{true, "the list is UTF-16", 1}}},
      {"binary: a NUL inside an entry", binary,
       {{true, "a NUL byte: the file holds binary data", 4}, {false, "entry has no", 2}}},
      {"binary from the start", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10),
       {{true, "finding no <GAME> entry before it", 1}}},
      {"no entry", declared + "<DATAFILE><TITLE>x</TITLE></DATAFILE>\n",
       {{true, "the list has no entry marker <GAME>", 1}}},
      {"only a marker with attributes", "<GAME id=\"1\"><ROMCRC>12345678</ROMCRC>",
       {{true, "the list has no entry marker <GAME>", 1},
        {true, "no entry holds this CRC and every column shows FieldNotFound", 1},
        {false, "entry has no PUBLISHER, TITLE", 1}}},
      {"a key before the first entry", "<ROMCRC>12345678</ROMCRC>" + declared + entry,
       {{true, "ROMCRC stands before the first entry marker", 1}}},
      {"UTF-8 without a declaration", "<?xml version=\"1.0\"?>\n" + entry,
       {{false, "the text is UTF-8 but the list does not declare it", 1}}},
      {"UTF-8 named after the declaration", "<?xml version=\"1.0\"?><!-- UTF-8 -->\n" + entry,
       {{false, "the text is UTF-8 but the list does not declare it", 1}}},
      {"UTF-8 declared in lower case", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + entry, {}},
      {"code page 932 without a declaration", platform::Utf8ToCp932Portable(entry), {}},
      {"ASCII without a declaration",
       "<GAME><ROMCRC>0A1B2C3D</ROMCRC><TITLE>Plain</TITLE><PUBLISHER>P</PUBLISHER><SOURCEROM>S"
       "</SOURCEROM><IM2CRC>100</IM2CRC><IM1CRC></IM1CRC><LOCATION>1</LOCATION><RELEASENUMBER>1"
       "</RELEASENUMBER><SAVETYPE>1999</SAVETYPE></GAME>",
       {}},
  };
  for (const Case &c : cases) {
    const LintResult result = LintList(c.text);
    ASSERT_EQ(result.diagnostics.size(), c.expected.size()) << c.what << ": " <<
        (result.diagnostics.empty() ? "" : result.diagnostics[0].message);
    for (const Expected &want : c.expected) {
      const bool found = std::any_of(result.diagnostics.begin(), result.diagnostics.end(), [&](const Diagnostic &d) {
        return d.line == want.lineInEntry && d.error == want.error &&
               d.message.find(want.fragment) != std::string::npos;
      });
      EXPECT_TRUE(found) << c.what << ": want line " << want.lineInEntry << " \"" << want.fragment << "\"";
    }
  }
}

TEST(Lint, FormatsLikeACompiler) {
  const LintResult result = LintList("<GAME><ROMCRC>12 34</ROMCRC></GAME>");
  ASSERT_FALSE(result.diagnostics.empty());
  const std::string line = FormatDiagnostic("lists/a.xml", result.diagnostics[0]);
  EXPECT_EQ(line.rfind("lists/a.xml:1: error: 12 34: ROMCRC \"12 34\" has white space in it", 0), 0u) << line;
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(LintSummary("a.xml", result), "a.xml: 1 error, 1 warning in 1 entry\n");
  EXPECT_EQ(LintSummary("a.xml", LintList("<?xml encoding=\"UTF-8\"?>" + Game("0A1B2C3D"))),
            "a.xml: no problems found in 1 entry\n");
}

// What the host shows for a sale date: the plug-in's rewriting, then its 11-byte buffer.
TEST(LintColumns, ShownSaleDate) {
  const std::string year = "\x94\x4E", month = "\x8C\x8E", day = "\x93\xFA";
  struct Case {
    std::string value;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {"2005" + year + "3" + month + "5" + day, "2005-03-05"},
      {"2001" + year + "1" + month + "1" + day, "2001-01-01"},
      {"2005" + year + "10" + month + "1" + day, "2005-10-01"},
      {"2005" + year + "3" + month, "2005-03"},
      {"2005" + year, "2005"},
      {"3" + month + "5" + day, "3-05"},
      {"2005" + year + "3" + month + "\x8F\xE3\x8F\x7B", "2005-03\x8F\xE3\x8F"},  // 上旬, cut
      {"\x95\xBD\x90\xAC" "17" + year + "3" + month + "5" + day, std::nullopt},  // 12 bytes
      {year, std::nullopt},
      {"2005/03/05", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(ShownSaleDate(c.value), c.shown) << c.value;
}

TEST(LintColumns, NumbersAreReadAsTheHostReadsThem) {
  struct Case {
    const char *text;
    int32_t value;
    bool digits;
  };
  const Case cases[] = {
      {"  +0042x", 42, true}, {"-7", -7, true}, {"\t\n 9", 9, true}, {"", 0, false},
      {"x1", 0, false}, {"- 1", 0, false}, {"99999999999", INT32_MAX, true},
      {"-99999999999", INT32_MIN, true},
  };
  for (const Case &c : cases) {
    bool digits = false;
    size_t rest = 0;
    EXPECT_EQ(LeadingNumber(c.text, &digits, &rest), c.value) << c.text;
    EXPECT_EQ(digits, c.digits) << c.text;
  }
  // A number too long for 32 bits is outside every range, whatever its digits.
  EXPECT_TRUE(JudgeYear("20050000000000"));
  EXPECT_TRUE(JudgeCountry("4294967303"));  // 2^32 + 7 must not wrap round to (J)
}

}  // namespace
}  // namespace quorvel::probe::lint
