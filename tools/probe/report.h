// report.h - the probe's output: a table for people, CSV and JSON for machines.
#pragma once

#include <string>
#include <vector>

#include "host_fill.h"
#include "options.h"

namespace quorvel::probe {

struct Report {
  std::vector<Row> rows;     // every entry filled
  FillStats stats;
  bool listIsUtf8 = false;   // how to show a CRC's own bytes
  bool onlyFailing = false;  // --check: show only the rows with a failing column
  int32_t pluginVersion = 0;
  std::string pluginInfo;    // the description, code page 932
};

struct Rendered {
  std::string out;      // UTF-8, for standard output
  std::string summary;  // UTF-8 line for standard error, when not part of `out`
};

Rendered Render(const Report &report, Format format);

// The value of one cell as shown: text converted to UTF-8, the number, or the name of
// the result code.
std::string CellText(const Cell &cell, size_t column);

// The number of terminal columns a UTF-8 text takes (East Asian wide characters: two).
size_t DisplayWidth(const std::string &utf8);

}  // namespace quorvel::probe
