// lint_differential_test.cpp - the list doctor's view of every cell, held to the real exports.
//
// The doctor says what the host shows without calling the plug-in: it reads the list by
// the plug-in's byte rules, decides which entry a CRC finds from its own index, and runs
// the column rules on the value it cuts itself. Any drift between that model and the
// plug-in makes its messages lie to the list maintainer. So for every key of every list
// here, the host's calls are made through both built libraries, as the host makes them,
// and every cell must come back as the doctor's view of the entry it says is found.
// Likewise every diagnostic's claim of what the host shows: the cell it claims must be
// what the exports return for that key and column, and the message must quote that cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/input_reader.h"
#include "fuzz/list_builder.h"
#include "host/host_fill.h"
#include "host/plugin_loader.h"
#include "lint/cell_view.h"
#include "lint/crc_index.h"
#include "lint/entry_reader.h"
#include "lint/lint_diagnostics.h"
#include "platform/codepage.h"
#include "quorvel.h"

namespace quorvel::probe::lint {
namespace {

// --- showing bytes in a failure message -----------------------------------------------------
std::string Escaped(std::string_view bytes, size_t limit = 4000) {
  static const char hex[] = "0123456789ABCDEF";
  std::string shown;
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') shown += "\\n";
    else if (c == '\r') shown += "\\r";
    else if (c == '\t') shown += "\\t";
    else if (c == '\\') shown += "\\\\";
    else if (c == '"') shown += "\\\"";
    else if (c >= 0x20 && c < 0x7F) shown += static_cast<char>(c);
    else shown += std::string("\\x") + hex[c >> 4] + hex[c & 0xF];
  }
  if (bytes.size() > limit) shown += "... (" + std::to_string(bytes.size() - limit) + " bytes more)";
  return "\"" + shown + "\"";
}

std::string Shown(const Cell &cell) {
  return cell.result < 0 ? ResultName(cell.result)
                         : std::to_string(cell.result) + " " + Escaped(cell.text);
}

bool Same(const Cell &a, const Cell &b) { return a.result == b.result && a.text == b.text; }

// --- where the lookup lands, to hold the doctor's keys to it ----------------------------------
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char &c : upper) c = UpperAscii(c);
  return upper;
}

// First position of `pattern` (upper case) in the text, markup compared without letter case.
size_t FindFolded(std::string_view text, const std::string &pattern) {
  if (pattern.size() > text.size()) return std::string::npos;
  for (size_t i = 0; i + pattern.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < pattern.size() && UpperAscii(text[i + k]) == pattern[k]) ++k;
    if (k == pattern.size()) return i;
  }
  return std::string::npos;
}

std::string Padded(const std::string &crc) {
  return crc.size() < 8 ? std::string(8 - crc.size(), '0') + crc : crc;
}

struct Landing {
  size_t begin = std::string::npos;  // first byte of the key text the lookup matched
  size_t length = 0;
};

// The key text the lookup finds for a CRC asked with crcKind 0: the first key element
// holding the padded form, else the first holding the CRC as asked.
Landing LookupLanding(std::string_view list, const std::string &crc) {
  for (const std::string &form : {Upper(Padded(crc)), Upper(crc)}) {
    const size_t at = FindFolded(list, ">" + form + "</ROMCRC>");
    if (at != std::string::npos) return {at + 1, form.size()};
  }
  return {};
}

// --- the doctor's model of one list ----------------------------------------------------------
struct KeyRecord {
  size_t line = 0;
  size_t piece = 0;             // index into views
  size_t begin = 0, end = 0;    // of the key text in the whole list
  bool closed = false;
  std::string text;
};

struct ListModel {
  ListFacts facts;
  std::vector<EntryCells> views;         // one per piece, the unmarked preamble included
  std::vector<std::string_view> pieces;  // their text, for messages
  std::vector<KeyRecord> keys;           // in text order, so in line order
};

ListModel ModelOf(std::string_view list) {
  ListModel model;
  MemorySource source(list);
  std::string error;
  EXPECT_TRUE(GatherFacts(source, &model.facts, &error)) << error;
  EXPECT_TRUE(source.Rewind(&error)) << error;
  Piece piece;
  bool inComment = false;
  while (source.Next(&piece, &error)) {
    const Entry entry = ReadEntry(piece, &inComment);
    model.views.push_back(ViewEntry(entry, piece.text, model.facts.pluginUtf8));
    model.pieces.push_back(piece.text);
    for (const Key &key : entry.keys) {
      KeyRecord record;
      record.line = key.line;
      record.piece = model.views.size() - 1;
      record.begin = piece.offset + key.begin;
      record.end = piece.offset + key.end;
      record.closed = key.closed;
      record.text = std::string(piece.text.substr(key.begin, key.end - key.begin));
      model.keys.push_back(std::move(record));
    }
  }
  EXPECT_EQ(error, "");
  return model;
}

// The index names a holder by its line; on a line with several keys, the holder is the
// first of them that holds that CRC.
const KeyRecord *HolderOnLine(const ListModel &model, size_t line, uint64_t crcKey) {
  for (const KeyRecord &record : model.keys) {
    if (record.line == line && record.closed && CrcIndex::KeyOf(record.text) == crcKey) return &record;
  }
  return nullptr;
}

const KeyRecord *KeyAt(const ListModel &model, const Landing &landing) {
  for (const KeyRecord &record : model.keys) {
    if (record.closed && record.begin == landing.begin && record.end == landing.begin + landing.length) {
      return &record;
    }
  }
  return nullptr;
}

EntryCells AllCells(int32_t result) {
  EntryCells cells;
  for (Cell &cell : cells.cells) cell.result = result;
  cells.numericPrice.result = result;
  return cells;
}

// --- the comparison --------------------------------------------------------------------------
struct Tally {
  size_t lists = 0, asked = 0, cells = 0, mismatches = 0, failedLists = 0;
  // Claims of diagnostics: held to the exports, or not askable (a key no host can ask
  // for, or one whose CRC another entry answers first: the message then names that).
  size_t claims = 0, claimsHeld = 0, claimsNotAskable = 0, claimMismatches = 0;
  size_t excluded = 0;  // CRCs the lookup finds in markup the doctor does not read as a key
  std::vector<std::string> excludedCases;
};

class LintDifferential : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string dir = QUORVEL_PLUGIN_DIR;
    std::string error;
    plainLoaded_ = LoadPlugin(dir + "/libQuorvel.so", &plain_, &error);
    ASSERT_TRUE(plainLoaded_) << error;
    numericLoaded_ = LoadPlugin(dir + "/libQuorvel_PriceNumeric.so", &numeric_, &error);
    ASSERT_TRUE(numericLoaded_) << error;
  }

  void SetUp() override { ASSERT_TRUE(plainLoaded_ && numericLoaded_); }

  // Every key of the list that is 1 to 8 hex digits and closed, asked as written and, where
  // it has leading zeros, without them; plus any further spellings given.
  void CheckList(const std::string &name, const std::string &list,
                 const std::vector<std::string> &moreSpellings = {}) {
    ++tally_.lists;
    const ListModel model = ModelOf(list);
    std::vector<std::string> asked;
    for (const KeyRecord &record : model.keys) {
      if (!record.closed || !CrcIndex::KeyOf(record.text)) continue;
      asked.push_back(record.text);
      const size_t digit = record.text.find_first_not_of('0');
      if (digit != 0) {
        // All zeros keep one: an empty CRC is not a spelling any host uses.
        asked.push_back(digit == std::string::npos ? "0" : record.text.substr(digit));
      }
    }
    for (const std::string &spelling : moreSpellings) {
      if (CrcIndex::KeyOf(spelling)) asked.push_back(spelling);
    }
    std::string report;
    size_t differing = 0;
    for (const std::string &crc : asked) {
      if (!CheckCrc(name, list, model, crc, &report)) ++differing;
    }
    CheckClaims(name, list, model);
    if (differing == 0) return;
    tally_.mismatches += differing;
    if (++tally_.failedLists > kReportedLists) return;  // the count at the end says the rest
    ADD_FAILURE() << name << " (" << list.size() << " bytes, "
                  << (model.facts.pluginUtf8 ? "read as UTF-8" : "read as code page 932") << "): "
                  << differing << " CRC(s) differ\n"
                  << report << "list: " << Escaped(list, kShownListBytes);
  }

  // False, with the differences added to *report, where the exports disagree with the doctor.
  bool CheckCrc(const std::string &name, const std::string &list, const ListModel &model,
                const std::string &crc, std::string *report) {
    ++tally_.asked;
    const uint64_t key = *CrcIndex::KeyOf(crc);
    const uint64_t paddedKey = *CrcIndex::KeyOf(Padded(crc));

    // The doctor's answer: which key the host finds, and so which entry's view it sees.
    EntryCells expected = AllCells(QUORVEL_KEY_NOT_FOUND);
    const KeyRecord *holder = nullptr;
    std::string problem;
    std::optional<CrcHolder> indexed = model.facts.crcs.FirstPadded(key);
    uint64_t heldKey = paddedKey;
    if (!indexed) {
      indexed = model.facts.crcs.First(key);
      heldKey = key;
    }
    if (indexed) {
      holder = HolderOnLine(model, indexed->line, heldKey);
      if (holder == nullptr) {
        problem = "the index names line " + std::to_string(indexed->line) + ", which holds no such key; ";
      } else {
        expected = model.views[holder->piece];
      }
    }

    // The lookup matches ">" + CRC + "</ROMCRC>" anywhere; the doctor must read every such
    // text as a key (whatever opened it, a '>' in an attribute or not). A CRC the lookup
    // lands on where the doctor has no key is counted, listed and fails the tests.
    const Landing landing = LookupLanding(list, crc);
    const KeyRecord *landed = landing.begin == std::string::npos ? nullptr : KeyAt(model, landing);
    if (landing.begin != std::string::npos && landed == nullptr) {
      ++tally_.excluded;
      if (tally_.excludedCases.size() < 5) {
        tally_.excludedCases.push_back(name + " CRC " + Escaped(crc) + " in " + Escaped(list, 600));
      }
      return true;
    }
    if (landed != holder) {
      problem += "the index's holder is " +
                 (holder ? "line " + std::to_string(holder->line) : std::string("none")) +
                 ", the lookup lands on " +
                 (landed ? "line " + std::to_string(landed->line) : std::string("no key")) + "; ";
    }

    size_t calls = 0;
    const Row plain = FillRow(plain_, list.c_str(), crc, 0, &calls);
    const Row numeric = FillRow(numeric_, list.c_str(), crc, 0, &calls);
    std::string differences;
    for (size_t c = 0; c < kColumns; ++c) {
      tally_.cells += 2;
      if (!Same(plain.cells[c], expected.cells[c])) {
        differences += std::string("  ") + kColumnNames[c] + ": doctor " + Shown(expected.cells[c]) +
                       ", Quorvel " + Shown(plain.cells[c]) + "\n";
      }
      const Cell &want = c == 3 ? expected.numericPrice : expected.cells[c];
      if (!Same(numeric.cells[c], want)) {
        differences += std::string("  ") + kColumnNames[c] + ": doctor " + Shown(want) +
                       ", Quorvel_PriceNumeric " + Shown(numeric.cells[c]) + "\n";
      }
    }
    if (differences.empty() && problem.empty()) return true;
    *report += "CRC " + Escaped(crc) + " (crcKind 0): " + problem;
    if (holder != nullptr) {
      *report += "the doctor's entry (line " + std::to_string(holder->line) + "): " +
                 Escaped(model.pieces[holder->piece], 600);
    } else {
      *report += "the doctor finds no entry";
    }
    *report += "\n" + differences;
    return false;
  }

  // Every claim of every diagnostic of the list, against the exports.
  void CheckClaims(const std::string &name, const std::string &list, const ListModel &model) {
    MemorySource source(list);
    std::vector<Diagnostic> diagnostics;
    LintCounts counts;
    std::string error;
    ASSERT_TRUE(Lint(source, LintSettings{}, [&](const Diagnostic &d) { diagnostics.push_back(d); }, &counts, &error))
        << error;
    for (const Diagnostic &d : diagnostics) {
      if (d.claims.empty()) continue;
      tally_.claims += d.claims.size();
      if (d.claimKeyLine == 0) {  // an entry without a key: no host can ask for it
        tally_.claimsNotAskable += d.claims.size();
        continue;
      }
      const KeyRecord *own = nullptr;
      for (const KeyRecord &record : model.keys) {
        if (record.line == d.claimKeyLine && record.text == d.claimKey) own = &record;
      }
      ASSERT_NE(own, nullptr) << name << ": a claim names a key the list lacks: " << d.message;
      if (!own->closed || !CrcIndex::KeyOf(d.claimKey)) {
        tally_.claimsNotAskable += d.claims.size();
        continue;
      }
      const Landing landing = LookupLanding(list, d.claimKey);
      const KeyRecord *landed = landing.begin == std::string::npos ? nullptr : KeyAt(model, landing);
      if (landed == nullptr || landed->piece != own->piece) {
        tally_.claimsNotAskable += d.claims.size();
        continue;
      }
      // Where the whole list is read in the wrong encoding, a claim is of the list once
      // that is fixed: a declaration in front of it makes the plug-in read it so.
      const std::string asked =
          d.claimUtf8 == model.facts.pluginUtf8 ? list
          : d.claimUtf8                         ? kForceUtf8 + list
                                                : kForceCp932 + list;
      size_t calls = 0;
      const Row plain = FillRow(plain_, asked.c_str(), d.claimKey, 0, &calls);
      const Row numeric = FillRow(numeric_, asked.c_str(), d.claimKey, 0, &calls);
      for (const Claim &claim : d.claims) {
        const Cell &real = claim.column == kNumericPriceColumn ? numeric.cells[3] : plain.cells[claim.column];
        const std::string shown = ShownCell(claim.column, claim.cell);
        const bool same = Same(claim.cell, real);
        const bool quotedRightly = !claim.quoted || d.message.find(shown) != std::string::npos;
        if (same && quotedRightly) {
          ++tally_.claimsHeld;
          continue;
        }
        if (++tally_.claimMismatches > 10) continue;
        ADD_FAILURE() << name << ": line " << d.line << " [" << InfoOf(d.check).code << "] " << d.message << "\n"
                      << "  claims column " << claim.column << ": " << Shown(claim.cell) << ", the exports give "
                      << Shown(real) << (quotedRightly ? "" : "; the message does not quote " + shown)
                      << "\n  list: " << Escaped(list, kShownListBytes);
      }
    }
  }

  void ExpectNoMismatch() {
    EXPECT_EQ(tally_.claimMismatches, 0u) << "claims that differ from the exports";
    EXPECT_EQ(tally_.mismatches, 0u) << "CRCs whose cells differ, in " << tally_.failedLists
                                     << " lists (the first " << kReportedLists << " are shown above)";
  }

  static inline const std::string kForceUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  static inline const std::string kForceCp932 = "<?xml version=\"1.0\"?>\n";
  static constexpr size_t kReportedLists = 5;
  static constexpr size_t kShownListBytes = 1500;
  static inline LoadedPlugin plain_, numeric_;
  static inline bool plainLoaded_ = false, numericLoaded_ = false;
  Tally tally_;
};

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- the sample lists ------------------------------------------------------------------------
TEST_F(LintDifferential, SampleLists) {
  for (const char *file : {"games-utf8.xml", "games-sjis.xml", "lint-mistakes.xml"}) {
    const std::string list = ReadFile(std::string(QUORVEL_SAMPLES) + "/" + file);
    ASSERT_FALSE(list.empty()) << file;
    CheckList(file, list);
  }
  ExpectNoMismatch();
  EXPECT_EQ(tally_.excluded, 0u);
  // Each sample holds dozens of entries; a reader that lost them would compare nothing.
  EXPECT_GT(tally_.asked, 30u);
}

// --- lists made for the rules: first match, padded form, markup, values, encodings ----------
std::string Cp932(const std::string &utf8) { return platform::Utf8ToCp932Portable(utf8); }

// An entry with every element; the values are UTF-8 here and converted with the list.
struct Values {
  std::string title = "星の旅", maker = "Kitebird", genre = "RPG", price = "1,980円",
              date = "2005年3月5日", country = "7", imgNum = "0123", year = "2005";
};
std::string Game(const std::string &crc, const Values &v = {}) {
  return "<GAME>\n  <ROMCRC>" + crc + "</ROMCRC>\n  <TITLE>" + v.title + "</TITLE>\n  <PUBLISHER>" +
         v.maker + "</PUBLISHER>\n  <SOURCEROM>" + v.genre + "</SOURCEROM>\n  <IM2CRC>" + v.price +
         "</IM2CRC>\n  <IM1CRC>" + v.date + "</IM1CRC>\n  <LOCATION>" + v.country +
         "</LOCATION>\n  <RELEASENUMBER>" + v.imgNum + "</RELEASENUMBER>\n  <SAVETYPE>" + v.year +
         "</SAVETYPE>\n</GAME>\n";
}
Values Titled(const std::string &title) {
  Values v;
  v.title = title;
  return v;
}

const std::string kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kSjisDeclaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";

struct HandList {
  const char *what;
  std::string text;                          // as the file holds it
  std::vector<std::string> spellings = {};   // further ways a host asks
};

// One entry per value of one column, the other columns as usual; UTF-8, as the caller's
// list converts or declares it.
std::string EdgeEntries(std::string Values::*column, const std::vector<std::string> &values) {
  std::string entries;
  unsigned crc = 0x5000;
  for (const std::string &value : values) {
    Values v;
    v.*column = value;
    char text[16];
    std::snprintf(text, sizeof text, "%08X", crc++);
    entries += Game(text, v);
  }
  return entries;
}

const std::vector<std::string> kDates = {
    "1850年", "2060年12月", "2005年1月1日", "2005年10月10日", "2005年12月31日", "0000年", "9999年1月",
    "2005年3月5日", "2005年03月05日", "2005年3月", "2005年13月", "2005年2月30日", "05年3月", "2005",
    "2005-03-05", "", " 2005年", "2005年3月5日 ", "2005年3月5日5日", "2005年年", "年月日", "月",
    "2005年1月1月", "20051年1月1日", "x2005年3月5日x", "2005年3月5日&amp;"};
const std::vector<std::string> kCountries = {"0",  "25", "26", "-1", " 7", "07", "7x", "",  "abc",
                                             "+7", "\t7", "99999999999", "-0", "1 2", "７"};
const std::vector<std::string> kImgNums = {"0123", "A-05", "", "-5", "+5", " 5", "é", "日本", "x9",
                                           "99999999999", "-", "&amp;1", "_1", "\xEF\xBC\x91"};
const std::vector<std::string> kYears = {"1849", "1850", "2060", "2061", "", "abc", " 2005", "2005年",
                                         "-2005", "+1999", "02005", "99999999999"};
const std::vector<std::string> kPrices = {"1,980円", "", ",", "円", ",円,", "￥3,980", "1,980円(税込)",
                                          "オープン価格", "１，９８０円", "1,,980", "&amp;円"};

std::vector<HandList> HandLists() {
  const std::string longRun(260, 'x');
  const std::string spaces(252, ' ');
  Values cutDate, cutCountry, cutYear, cutPrice, cutImgNum, longTitle;
  cutDate.date = std::string(250, '0') + "2005年3月5日";  // the markers fall past the 254-byte cut
  cutCountry.country = spaces + "25";                       // "2" survives the cut
  cutYear.year = spaces + "2005";                           // "20": not a year
  cutPrice.price = std::string(253, '1') + "円";            // the cut splits the yen sign
  cutImgNum.imgNum = spaces + "123";
  longTitle.title = longRun + "終";                          // plain columns are not cut

  return {
      {"the padded form wins though the short key comes first",
       Game("1234", Titled("short")) + Game("00001234", Titled("padded"))},
      {"the padded form first, the short key after it",
       Game("00001234", Titled("padded")) + Game("1234", Titled("short"))},
      {"a 7-digit key and its padded form", Game("0ABCDEF", Titled("seven")) + Game("00ABCDEF", Titled("eight"))},
      {"a 7-digit key alone: without its zero neither form is held", Game("0ABCDEF", Titled("seven"))},
      {"one value in 4, 5 and 8 digits: different texts to the lookup",
       Game("01234", Titled("five")) + Game("1234", Titled("four")) + Game("00001234", Titled("eight")),
       {"001234", "0001234"}},
      {"the first of two entries with one CRC", Game("0A1B2C3D", Titled("first")) + Game("0A1B2C3D", Titled("second"))},
      {"lower-case CRCs, and one CRC in both cases",
       Game("ab12cd34", Titled("lower")) + Game("AB12CD34", Titled("upper")) + Game("00abcdef"),
       {"AB12cd34", "ABCDEF", "abcdef"}},
      {"a key inside a comment before the real one",
       "<!-- <GAME><ROMCRC>11112222</ROMCRC><TITLE>old</TITLE> -->\n" + Game("11112222", Titled("new"))},
      {"a whole entry inside a comment, and a key commented out within an entry",
       Game("01") + "<!--\n" + Game("22223333", Titled("gone")) + "-->\n" +
           "<GAME>\n  <!-- <ROMCRC>44445555</ROMCRC> -->\n  <ROMCRC>66667777</ROMCRC>\n  <TITLE>t</TITLE>\n</GAME>\n" +
           Game("44445555", Titled("later"))},
      {"keys before the first marker", "<DATAFILE>\n<ROMCRC>33334444</ROMCRC><TITLE>no entry</TITLE>\n" +
                                           Game("33334444", Titled("too late")) + Game("5555")},
      {"an inexact marker hides an entry's start",
       Game("10000001", Titled("one")) + "<GAME >\n  <ROMCRC>10000002</ROMCRC>\n  <TITLE>two</TITLE>\n" +
           "<GAMES>\n  <ROMCRC>10000003</ROMCRC>\n</GAMES>\n"},
      {"CDATA is not read as XML", Game("C0DA", Titled("<![CDATA[A & B]]>")) +
                                       "<GAME><ROMCRC>C0DB</ROMCRC><TITLE><![CDATA[<b>x</b>]]></TITLE></GAME>\n"},
      {"self-closing and attributed elements are not the element",
       "<GAME>\n  <ROMCRC>5E1F</ROMCRC>\n  <TITLE/>\n  <PUBLISHER />\n  <SOURCEROM kind=\"x\">RPG</SOURCEROM>\n"
       "  <IM2CRC></IM2CRC>\n  <IM1CRC/>\n</GAME>\n" + Game("5E20")},
      {"an element missing from an entry is not taken from the next",
       "<GAME><ROMCRC>0000AAAA</ROMCRC><TITLE>alone</TITLE></GAME>\n" + Game("0000BBBB")},
      {"unclosed elements, and keys no host finds: unclosed, white space around the CRC",
       "<GAME>\n  <ROMCRC>77778888</ROMCRC>\n  <TITLE>open\n  <PUBLISHER>Oak</PUBLISHER>\n</GAME>\n"
       "<GAME>\n  <ROMCRC>9999</ROMCRC\n  <TITLE>x</TITLE>\n</GAME>\n"
       "<GAME>\n  <ROMCRC> 1357</ROMCRC>\n  <TITLE>y</TITLE>\n</GAME>\n" + Game("0000AAAB"),
       {"9999", "1357", "00001357"}},
      {"keys with attributes, a space in the tag, in lower case, and two in one entry",
       "<GAME>\n  <ROMCRC kind=\"crc32\">A1A1A1A1</ROMCRC>\n  <romcrc >B2B2</romcrc>\n  <TITLE>two keys</TITLE>\n"
       "</GAME>\n" + Game("c3c3c3c3")},
      {"values over 254 bytes for the reshaping columns",
       kUtf8Declaration + Game("0C070001", cutDate) + Game("0C070002", cutCountry) + Game("0C070003", cutYear) +
           Game("0C070004", cutPrice) + Game("0C070005", cutImgNum) + Game("0C070006", longTitle)},
      {"dates at the edges", kUtf8Declaration + EdgeEntries(&Values::date, kDates)},
      {"countries at the edges", kUtf8Declaration + EdgeEntries(&Values::country, kCountries)},
      {"image numbers at the edges", kUtf8Declaration + EdgeEntries(&Values::imgNum, kImgNums)},
      {"years at the edges", kUtf8Declaration + EdgeEntries(&Values::year, kYears)},
      {"prices at the edges", kUtf8Declaration + EdgeEntries(&Values::price, kPrices)},
      {"entities, decoded once", Game("E0E0", Titled("&amp;lt; &lt;&gt; &quot;&apos; &#65; &amp;amp; &am"))},
      {"a list on one line, a CRC twice on it",
       "<GAME><ROMCRC>1111</ROMCRC><TITLE>a</TITLE></GAME><GAME><ROMCRC>2222</ROMCRC><TITLE>b</TITLE></GAME>"
       "<GAME><ROMCRC>1111</ROMCRC><TITLE>c</TITLE></GAME><GAME><ROMCRC>00002222</ROMCRC><TITLE>d</TITLE></GAME>"},
      {"CR LF and lone CR line ends", "<GAME>\r\n<ROMCRC>0D0A</ROMCRC>\r\n<TITLE>a</TITLE>\r</GAME>\r<GAME>\r"
                                      "<ROMCRC>0D0B</ROMCRC>\r<TITLE>b</TITLE>\r\n</GAME>\r\n"},
      {"UTF-8 with a declaration", kUtf8Declaration + Game("FEED0001") + Game("FEED0002", Titled("é ～ ∑ 🎮"))},
      {"UTF-8 without a declaration: read as code page 932", Game("FEED0003") + Game("FEED0004")},
      {"UTF-8 named in a comment, no declaration", "<!-- saved as UTF-8 -->\n" + Game("FEED0005")},
      {"UTF-8 named after the declaration: not read as UTF-8",
       "<?xml version=\"1.0\"?>\n<!-- UTF-8 -->\n" + Game("FEED0006")},
      {"utf-8 in lower case in a value of a list without a declaration",
       Game("FEED0007", Titled("utf-8 inside"))},
      {"code page 932 with a declaration", Cp932(kSjisDeclaration + Game("5151") + EdgeEntries(&Values::date, kDates))},
      {"code page 932 without a declaration", Cp932(Game("5152") + EdgeEntries(&Values::price, kPrices))},
      {"code page 932 under a UTF-8 declaration", kUtf8Declaration + Cp932(Game("5153") + Game("5154"))},
      {"code page 932 with UTF-8 named in a comment", Cp932("<!-- not UTF-8 -->\n" + Game("5155"))},
      {"a byte-order mark", "\xEF\xBB\xBF" + kUtf8Declaration + Game("B0B0")},
      {"malformed UTF-8 in a UTF-8 list",
       kUtf8Declaration + Game("BAD1", Titled("\xE0\x80 \xF0\x41 \xC0 \xFF \xED\xA0\x80")) +
           Game("BAD2", Titled("x\xE3\x81"))},
      // Claims of what the host shows where the value changes on the way.
      {"a character code page 932 lacks beside an entity",
       kUtf8Declaration + Game("C1A10001", Titled("星の旅☄海 &amp; 空")) + Game("C1A10002", Titled("Noël &amp; <![CDATA[x]]>"))},
      {"values in code page 932 in a UTF-8 list, a sale date among them",
       kUtf8Declaration + Game("C1A10003") + [] {
         Values v;
         v.title = Cp932("海辺の町 &amp; 空");
         v.date = Cp932("2005年3月5日");
         v.maker = Cp932("灯台舎");
         return Game("C1A10004", v);
       }()},
      {"UTF-8 values in a code-page-932 list", Cp932(kSjisDeclaration + Game("C1A10005")) + [] {
         Values v;
         v.date = "1997年5月9日";
         v.genre = "シューティング &amp; 縦";
         return Game("C1A10006", v);
       }()},
      {"a code-page-932 list under a UTF-8 declaration with one UTF-8 value",
       kUtf8Declaration + Cp932(Game("C1A10007") + Game("C1A10008")) + Game("C1A10009", Titled("星の旅 &amp; 海"))},
      {"a UTF-8 list without a declaration, one value in code page 932",
       Game("C1A1000A") + Game("C1A1000B") + Game("C1A1000C", Titled(Cp932("海辺の町")))},
      {"what the host shows otherwise than meant",
       kUtf8Declaration + Game("C1A1000D", Titled("星の旅<!-- 仮 -->")) + Game("C1A1000E", Titled("Tom &amp Jerry")) +
           [] {
             Values v;
             v.price = "2005年3月5日";
             v.date = "1,980円";
             return Game("C1A1000F", v);
           }() + Game("C1A10010", Titled("星の\t旅")) + [] {
             Values v;
             v.price = "1,980 円";
             return Game("C1A10011", v);
           }()},
      // Keys the plug-in finds by ">CRC</ROMCRC>" alone, whatever opened them.
      {"a </ROMCRC> with no opening tag of its own",
       "<GAME>\n  <FOO>ABAB</ROMCRC>\n  <TITLE>a</TITLE>\n</GAME>\n" + Game("ABAB"), {"ABAB"}},
      {"an opening tag misspelt", "<GAME>\n  <ROMCR>5A17C0DE</ROMCRC>\n  <TITLE>a</TITLE>\n</GAME>\n" +
                                      Game("5A17C0DF") + "<GAME><romcrc>5A17C0E0</ROMCRC><TITLE>b</TITLE></GAME>\n"},
      {"a key text holding a '>'",
       "<GAME>\n  <ROMCRC>x>CDCD</ROMCRC>\n  <TITLE>a</TITLE>\n</GAME>\n" + Game("CDCD")},
      {"an attribute holding a '>'",
       "<GAME>\n  <ROMCRC id=\"a>b\">6B28D1EF</ROMCRC>\n  <TITLE>a</TITLE>\n</GAME>\n" + Game("6B28D1EF")},
      {"a key cut by other markup, and one right after the marker",
       "<GAME><ROMCRC>12<b>34</ROMCRC><TITLE>a</TITLE></GAME>\n<GAME>5678</ROMCRC><TITLE>b</TITLE></GAME>\n" +
           Game("12") + Game("00000034"),
       {"12", "34", "5678"}},
  };
}

TEST_F(LintDifferential, HandMadeLists) {
  for (const HandList &hand : HandLists()) {
    const size_t excludedBefore = tally_.excluded;
    CheckList(hand.what, hand.text, hand.spellings);
    EXPECT_EQ(tally_.excluded, excludedBefore) << hand.what;
  }
  ExpectNoMismatch();
  EXPECT_GT(tally_.claimsHeld, 100u);
  std::printf("%zu claims of diagnostics: %zu held to the exports, %zu for keys no host can ask or finds elsewhere\n",
              tally_.claims, tally_.claimsHeld, tally_.claimsNotAskable);
}

// --- random lists ------------------------------------------------------------------------------
TEST_F(LintDifferential, RandomLists) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255), length(16, 600);
  std::vector<uint8_t> input;
  for (int n = 0; n < 20000; ++n) {
    input.resize(static_cast<size_t>(length(random)));
    for (uint8_t &b : input) b = static_cast<uint8_t>(byte(random));
    fuzz::InputReader reader(input.data(), input.size());
    const fuzz::BuiltList built = fuzz::BuildList(reader);
    CheckList("random list " + std::to_string(n), built.text, {built.crc});
  }
  ExpectNoMismatch();
  // The builder's lists hold keys in most draws; comparing none would prove nothing.
  EXPECT_GT(tally_.asked, 20000u);
  // Every key the lookup lands on is one the doctor reads: nothing is left out.
  EXPECT_EQ(tally_.excluded, 0u) << [&] {
    std::string cases;
    for (const std::string &c : tally_.excludedCases) cases += c + "\n";
    return cases;
  }();
  std::printf("%zu lists, %zu CRCs asked, %zu cells compared, %zu CRCs the doctor has no key for\n",
              tally_.lists, tally_.asked, tally_.cells, tally_.excluded);
  std::printf("%zu claims of diagnostics: %zu held to the exports, %zu for keys no host can ask or finds elsewhere\n",
              tally_.claims, tally_.claimsHeld, tally_.claimsNotAskable);
  // Most claims are of entries a host finds; were they all skipped, nothing would be held.
  EXPECT_GT(tally_.claimsHeld * 4, tally_.claims);
  for (const std::string &c : tally_.excludedCases) std::printf("  not compared: %s\n", c.c_str());
}

}  // namespace
}  // namespace quorvel::probe::lint
