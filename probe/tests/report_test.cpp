// report_test.cpp - rendering: cell texts, CSV quoting, JSON, table alignment, --check.
#include <gtest/gtest.h>

#include "host/fill_progress.h"
#include "host/report.h"
#include "text/terminal_text.h"

namespace quorvel::probe {
namespace {

// One entry whose columns hold every kind of cell.
Report SampleReport() {
  Report report;
  Row row;
  row.crc = "00ABCDEF";
  row.cells[0] = {9, "A, \"B\"\n"};                  // Title: needs quoting
  row.cells[1] = {4, "\x93\xFA\x96\x7B"};            // Maker: 日本
  row.cells[2] = {QUORVEL_FIELD_NOT_FOUND, ""};      // Genre
  row.cells[3] = {0, ""};                            // Price: empty is a value
  row.cells[4] = {10, "2005-03\x8F\xE3\x8F"};        // SaleDate: cut lead byte
  row.cells[5] = {QUORVEL_NO_VALUE, ""};             // Country
  row.cells[6] = {12, ""};                           // ImgNum
  row.cells[7] = {QUORVEL_BAD_VALUE, ""};            // Year
  Row clean;
  clean.crc = "11111111";
  for (size_t c = 0; c < kColumns; ++c) clean.cells[c] = {1, "x"};
  clean.cells[kYearColumn] = {1999, ""};
  report.rows = {row, clean};
  report.stats = {2, 28, 0.0015};
  report.header.pluginVersion = 101;
  report.header.pluginInfo = "Info";
  return report;
}

TEST(CellText, NamesTextAndNumbers) {
  const Report report = SampleReport();
  const Row &row = report.rows[0];
  const std::string want[kColumns] = {"A, \"B\"\n", "日本", "FieldNotFound", "",
                                      "2005-03上\xEF\xBF\xBD", "NoValue", "12", "BadValue"};
  for (size_t c = 0; c < kColumns; ++c) EXPECT_EQ(CellText(row.cells[c], c), want[c]) << c;
  EXPECT_EQ(ResultName(QUORVEL_KEY_NOT_FOUND), "KeyNotFound");
  EXPECT_EQ(ResultName(-1), "Error(-1)");
}

TEST(Render, CsvQuotesOnlyWhatNeedsIt) {
  const Rendered r = Render(SampleReport(), Format::Csv);
  EXPECT_EQ(r.out,
            "CRC,Title,Maker,Genre,Price,SaleDate,Country,ImgNum,Year\r\n"
            "00ABCDEF,\"A, \"\"B\"\"\n\",日本,FieldNotFound,,2005-03上\xEF\xBF\xBD,NoValue,12,BadValue\r\n"
            "11111111,x,x,x,x,x,x,1,1999\r\n");
  EXPECT_EQ(r.summary, "2 entries, 28 calls, whole fill 1.500 ms\n");
}

TEST(Render, CheckShowsOnlyFailingRows) {
  Report report = SampleReport();
  report.header.onlyFailing = true;
  const Rendered csv = Render(report, Format::Csv);
  EXPECT_EQ(csv.out.find("11111111"), std::string::npos);
  EXPECT_NE(csv.out.find("00ABCDEF"), std::string::npos);
  EXPECT_EQ(csv.summary, "1 of 2 entries have failing columns; 28 calls, whole fill 1.500 ms\n");
}

TEST(Render, JsonKeepsResultsAndEscapes) {
  const std::string out = Render(SampleReport(), Format::Json).out;
  for (const char *part : {
           "\"plugin\": {\"version\": 101, \"description\": \"Info\"}",
           "\"Title\": {\"result\": 9, \"value\": \"A, \\\"B\\\"\\n\"}",
           "\"Maker\": {\"result\": 4, \"value\": \"日本\"}",
           "\"Genre\": {\"result\": -513, \"error\": \"FieldNotFound\"}",
           "\"ImgNum\": {\"result\": 12, \"value\": 12}",
           "\"fails\": true", "\"fails\": false",
           "\"summary\": {\"entries\": 2, \"failing\": 1, \"calls\": 28, \"fill_seconds\": 0.001500}"}) {
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
  }
}

// Control characters in a cell: the table escapes every one a terminal acts on (C0, DEL,
// and from a UTF-8 list's CRC C1 and bidi controls), JSON by its own \u form.
TEST(Render, ControlCharactersEscapedInTheTableAndInJson) {
  Report report = SampleReport();
  report.header.listIsUtf8 = true;
  report.header.pluginInfo = "In\x1B]0;fo";
  report.rows[1].crc = "\xC2\x9B" "1\xE2\x80\xAE" "2\xD8\x9C\xE2\x81\xA9";
  report.rows[1].cells[0] = {4, "a\x1B[2Jb\x01\x7F"};
  const std::string table = Render(report, Format::Table).out;
  EXPECT_NE(table.find("Plug-in: In\\x1B]0;fo"), std::string::npos) << table;
  EXPECT_NE(table.find("\n\\u009B1\\u202E2\\u061C\\u2069  a\\x1B[2Jb\\x01\\x7F "), std::string::npos) << table;
  const std::string json = Render(report, Format::Json).out;
  EXPECT_NE(json.find("\"value\": \"a\\u001B[2Jb\\u0001\\u007F\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"description\": \"In\\u001B]0;fo\""), std::string::npos) << json;
}

TEST(EscapeControls, EveryControlATerminalActsOnAndNothingElse) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain 日本 ｱ é", "plain 日本 ｱ é"},
      {"\n\r\t\x1B\x7F", "\\n\\r\\t\\x1B\\x7F"},
      {"\xC2\x80\xC2\x9F\xC2\xA0", "\\u0080\\u009F\xC2\xA0"},  // C1, then a no-break space
      {"\xD8\x9C\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\x8D", "\\u061C\\u200E\\u200F\xE2\x80\x8D"},
      {"\xE2\x80\xAA\xE2\x80\xAE\xE2\x80\xAF", "\\u202A\\u202E\xE2\x80\xAF"},
      {"\xE2\x81\xA5\xE2\x81\xA6\xE2\x81\xA9\xE2\x81\xAA", "\xE2\x81\xA5\\u2066\\u2069\xE2\x81\xAA"},
      {"\\x1B", "\\x1B"},  // an escape already shown stays as it is
  };
  for (const Case &c : cases) {
    EXPECT_EQ(EscapeControls(c.in), c.out) << c.in;
    EXPECT_EQ(EscapeControls(EscapeControls(c.in)), c.out) << c.in;
  }
  EXPECT_EQ(TerminalText("a\x9B" "b"), "a\xEF\xBF\xBD" "b");  // a stray byte is no control either
}

TEST(Render, JsonSaysWhenCtrlCStoppedTheFill) {
  Report report = SampleReport();
  EXPECT_EQ(Render(report, Format::Json).out.find("interrupted"), std::string::npos);
  report.stats.interrupted = true;
  EXPECT_NE(Render(report, Format::Json).out.find("\"fill_seconds\": 0.001500, \"interrupted\": true}\n}\n"),
            std::string::npos);
}

// What a person reads follows the language; the table's and the CSV's own words do not.
TEST(Render, SummaryInJapaneseAndTheMachineFormatsUnchanged) {
  Report report = SampleReport();
  const Rendered csvEnglish = Render(report, Format::Csv);
  const Rendered tableEnglish = Render(report, Format::Table);
  SetLanguage(Language::kJapanese);
  const Rendered csv = Render(report, Format::Csv);
  const Rendered table = Render(report, Format::Table);
  const std::string json = Render(report, Format::Json).out;
  report.header.onlyFailing = true;
  const Rendered check = Render(report, Format::Csv);
  SetLanguage(Language::kEnglish);
  EXPECT_EQ(csv.out, csvEnglish.out);
  EXPECT_EQ(json, Render(SampleReport(), Format::Json).out);
  EXPECT_EQ(csv.summary, "2 件、呼び出し 28 回、所要時間 1.500 ms\n");
  EXPECT_EQ(check.summary, "2 件中 1 件に失敗した列があります。呼び出し 28 回、所要時間 1.500 ms\n");
  EXPECT_EQ(table.out.rfind("プラグイン: Info (インターフェース 101)\nCRC       Title", 0), 0u) << table.out;
  // Below the first line the table is the same but for its summary.
  const auto body = [](const std::string &out) {
    return out.substr(out.find('\n'), out.rfind("\n2 ") - out.find('\n'));
  };
  EXPECT_EQ(body(table.out), body(tableEnglish.out));
}

TEST(DefuseFormula, WhatASpreadsheetWouldRun) {
  struct Case {
    std::string cell, want;
  };
  const Case cases[] = {
      {"=1+1", "'=1+1"}, {"+81", "'+81"}, {"-RPG-", "'-RPG-"}, {"@Oak", "'@Oak"},
      {"\tx", "'\tx"}, {"\rx", "'\rx"},
      {"＝SUM(A1)", "'＝SUM(A1)"}, {"＋81", "'＋81"}, {"－RPG－", "'－RPG－"}, {"＠Oak", "'＠Oak"},
      // Left alone: the same signs later in the cell, other full-width signs, a cut.
      {"1+1=2", "1+1=2"}, {"Ａ＝Ｂ", "Ａ＝Ｂ"}, {"（株）", "（株）"}, {"＃1", "＃1"}, {"ｰ", "ｰ"},
      {"\xEF\xBC", "\xEF\xBC"}, {"", ""}, {"'=x", "'=x"},
  };
  for (const Case &c : cases) EXPECT_EQ(DefuseFormula(c.cell), c.want) << c.cell;
}

TEST(Render, TableAlignsWideCharactersAndKeepsCellsOnOneLine) {
  const std::string out = Render(SampleReport(), Format::Table).out;
  // The title's line break is shown as an escape (8 cells); 日本 takes 4 of Maker's 5.
  EXPECT_NE(out.find("\n00ABCDEF  A, \"B\"\\n  日本   FieldNotFound         2005-03上"),
            std::string::npos) << out;
  EXPECT_NE(out.find("\n11111111  x         x      x              x      x"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n2 entries, 28 calls, whole fill 1.500 ms\n"), std::string::npos) << out;
  EXPECT_EQ(DisplayWidth("日本ｱa"), 6u);
}

// On a long list rows appear as they are filled: once the first rows have set the widths,
// each row is printed the moment it is added.
TEST(StreamingTable, PrintsEachRowOnceTheWidthsAreSet) {
  StreamingTable table({"CRC", "Title"}, 3);
  EXPECT_EQ(table.Add({"00000001", "短い"}), "");
  EXPECT_EQ(table.Add({"00000002", "x"}), "");
  EXPECT_EQ(table.Add({"00000003", "y"}),
            "CRC       Title\n--------  -----\n00000001  短い\n00000002  x\n00000003  y\n");
  // Later rows come at once; a wider cell pushes only its own line.
  EXPECT_EQ(table.Add({"0000000400", "z"}), "0000000400  z\n");
  EXPECT_EQ(table.Add({"00000005", "a\nb"}), "00000005  a\\nb\n");
  EXPECT_EQ(table.Finish(true), "");

  StreamingTable slow({"CRC", "Title"});
  EXPECT_EQ(slow.Add({"1", "t"}), "");
  EXPECT_EQ(slow.Settle(), "CRC  Title\n---  -----\n1    t\n");  // a slow fill stops waiting
  EXPECT_EQ(slow.Add({"2", "u"}), "2    u\n");

  StreamingTable empty({"CRC"});
  EXPECT_EQ(empty.Finish(false), "");
  EXPECT_EQ(StreamingTable({"CRC"}).Finish(true), "CRC\n---\n");
}

TEST(FillProgress, EstimatesFromWhatTheEntriesDoneCost) {
  // Entries whose keys stand ever further into the list: a fixed part per entry and a
  // part per byte read up to the key, as a host's lookup costs. After a quarter of them
  // the estimate must come close to what the rest really costs, whatever the mix.
  const size_t entries = 4000, spacing = 300;
  std::vector<size_t> offsets;
  for (size_t i = 0; i < entries; ++i) offsets.push_back(100 + i * spacing);
  struct Mix {
    double perEntry, perByte;
  };
  for (const Mix mix : {Mix{1e-3, 0}, Mix{0, 1e-8}, Mix{3e-4, 1e-9}}) {
    FillProgress progress(offsets);
    double elapsed = 0, total = 0;
    std::vector<double> at;
    for (size_t i = 0; i < entries; ++i) {
      total += mix.perEntry + mix.perByte * static_cast<double>(offsets[i]);
      at.push_back(total);
    }
    const size_t done = entries / 4;
    for (size_t i = 1; i <= done; ++i) progress.Record(i, elapsed = at[i - 1]);
    const double truth = total - elapsed;
    EXPECT_NEAR(progress.SecondsLeft(done), truth, truth * 0.01) << mix.perEntry << " " << mix.perByte;
  }
  FillProgress progress({1, 2});
  EXPECT_EQ(progress.Line(0), "0 of 2 entries, 0:00 so far");
  progress.Record(1, 62.4);
  progress.Record(2, 3725.0);
  EXPECT_EQ(progress.Line(2), "2 of 2 entries, 1:02:05 so far, about 0:00 left");
  // A day or more: days and hours, in the language of the run. With one entry done the
  // estimate is that entry's time for each entry to come.
  FillProgress slow({1, 1, 1});
  slow.Record(1, 86399.0);
  EXPECT_EQ(slow.Line(1), "1 of 3 entries, 23:59:59 so far, about 1 d 23 h left");
  slow.Record(1, 100740.0);
  EXPECT_EQ(slow.Line(1), "1 of 3 entries, 1 d 3 h so far, about 2 d 7 h left");
  SetLanguage(Language::kJapanese);
  EXPECT_EQ(slow.Line(1), "3 件中 1 件、経過 1日3時間、残り約 2日7時間");
  SetLanguage(Language::kEnglish);
}

}  // namespace
}  // namespace quorvel::probe
