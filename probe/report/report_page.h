// report_page.h - the pieces of the HTML report, each a string written as soon as it is
// made: the head and summary, an entry with its diagnostics, a row of the table, the end.
//
// The contract tests rely on (the README states it): <html lang="ja|en">; each diagnostic
// an element with data-code and data-line; each row of the table with data-crc; the
// summary's figures in elements with data-count="entries|errors|warnings"; the search box
// data-role="search"; the save button data-role="fixed-list".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/host_fill.h"
#include "lint/lint_codes.h"
#include "lint/lint_diagnostics.h"

namespace quorvel::probe::report {

struct Summary {
  std::string listPath, listName;  // UTF-8 (as the command line gave it), the file's name
  uint64_t size = 0;
  size_t entries = 0, errors = 0, warnings = 0;
  std::array<size_t, static_cast<size_t>(lint::Check::kCount)> byCode{};
  std::string encoding;  // the verdict, in words
  std::string pluginName, pluginFile, pluginDescription;  // UTF-8
  int32_t pluginVersion = 0;
  std::string date;
  // The corrected list: embedded (its name for saving) or too large to be.
  bool fixedEmbedded = false;
  size_t corrections = 0;
  std::string fixedName;
};

// A line of the list as shown: its number, its text as UTF-8, and what to highlight.
struct SourceLine {
  size_t number = 0;  // 0: a gap of lines left out
  std::string text;
  bool hit = false;
  size_t markFrom = 0, markTo = 0;  // characters, 1-based, [from, to); 0: no mark
  std::string anchor;  // the id a diagnostic links to, or empty
};

// One side of a change: numbered lines, the changed ones marked.
struct ChangeLine {
  size_t number = 0;
  std::string text;
  bool changed = false;
};
struct Change {
  std::vector<ChangeLine> before, after;
};

struct Article {
  std::string id;       // "entry-LINE" or "list-N"
  std::string heading;  // in words
  std::string rowId;    // the table row it links back to; empty where there is none
  std::vector<lint::Diagnostic> diagnostics;
  std::vector<SourceLine> source;
  std::optional<Row> row;  // the host's answer for the entry's key
  bool hasKey = false;
  std::vector<Change> fixIts;   // the diagnostics' own corrections
  std::vector<Change> changes;  // what --fix changes in these lines
  bool changesCut = false;
};

// The page up to the start of the entries with diagnostics (written when the counts are
// known, before any entry).
std::string PageStart(const Summary &summary);
std::string ProblemsStart(bool any);
std::string ArticleHtml(const Article &article);
// After the last entry: left out, the diagnostics not shown.
std::string ProblemsEnd(size_t leftOut, size_t shownAtMost);

// The table of every entry: its controls, its head, the rows, the end.
std::string TableStart(const Summary &summary, size_t rows);
struct TableRow {
  const Row *row = nullptr;
  std::string id;          // "row-N"
  std::string articleId;   // the entry's diagnostics, if any
  bool listIsUtf8 = false;
  bool errors = false, warnings = false;
  std::vector<lint::Check> codes;
};
std::string TableRowHtml(const TableRow &row);
// {entries in the list, rows shown, the row limit}: past the limit, a note says what is left out.
std::string TableEnd(size_t entries, size_t rows, size_t limit, bool limited);

// The explanation of every code, the fixed list's data (the caller writes the base64
// between FixedDataStart and FixedDataEnd), the script.
std::string CodesSection();
std::string FixedDataStart(const std::string &name);
std::string FixedDataEnd();
std::string PageEnd();

}  // namespace quorvel::probe::report
