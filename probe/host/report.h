// report.h - the probe's output: a table for people, CSV and JSON for machines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/host_fill.h"
#include "options.h"
#include "host/streaming_table.h"

namespace quorvel::probe {

// What every row of one run shares.
struct ReportHeader {
  bool listIsUtf8 = false;   // how to show a CRC's own bytes
  bool onlyFailing = false;  // --check: show only the rows with a failing column
  bool spreadsheet = false;  // --csv --bom: a byte-order mark, no formulas, no codes in cells
  int32_t pluginVersion = 0;
  std::string pluginInfo;    // the description, code page 932
};

struct Rendered {
  std::string out;      // UTF-8, for standard output
  std::string summary;  // UTF-8 line for standard error, when not part of `out`
};

// Prints rows as they are filled: each call returns the text to write now.
class RowPrinter {
 public:
  virtual ~RowPrinter() = default;
  virtual std::string Begin() = 0;
  virtual std::string Add(const Row &row) = 0;
  // The table holds its first rows back to measure them; this prints them now.
  virtual std::string Settle() { return {}; }
  virtual Rendered End(const FillStats &stats) = 0;
};

std::unique_ptr<RowPrinter> MakeRowPrinter(const ReportHeader &header, Format format);

// A whole run at once (the printer fed every row).
struct Report {
  ReportHeader header;
  std::vector<Row> rows;
  FillStats stats;
};
Rendered Render(const Report &report, Format format);

// The value of one cell as shown: text converted to UTF-8, the number, or the name of
// the result code.
std::string CellText(const Cell &cell, size_t column);

// A CRC as found in the list, shown as UTF-8.
std::string CrcText(bool listIsUtf8, const std::string &crc);

// A CSV field, quoted where it must be.
std::string CsvField(const std::string &text);

// A cell a spreadsheet would run as a formula (=, +, -, @, their full-width forms, tab,
// carriage return first) gets a leading apostrophe.
std::string DefuseFormula(const std::string &text);

}  // namespace quorvel::probe
