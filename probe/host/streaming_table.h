// streaming_table.h - a text table printed while its rows are still coming in.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel::probe {

// Column widths come from the header and the first rows: those rows are held back until
// there are enough of them (or until Settle), then every row is printed as it comes. A
// later cell wider than its column pushes the rest of its own line to the right. A
// short table thus looks as if it had been measured whole.
class StreamingTable {
 public:
  explicit StreamingTable(std::vector<std::string> header, size_t rowsToMeasure = 64);

  // The text to print now for one row of UTF-8 cells (empty while rows are held).
  std::string Add(std::vector<std::string> cells);
  // Fixes the widths now and returns the header, its rule and the rows held so far.
  std::string Settle();
  // What is still held; with no rows at all, the header only if `headerWhenEmpty`.
  std::string Finish(bool headerWhenEmpty);

 private:
  std::string Line(const std::vector<std::string> &cells) const;

  std::vector<std::string> header_;
  size_t rowsToMeasure_;
  std::vector<std::vector<std::string>> held_;
  std::vector<size_t> widths_;
  bool settled_ = false;
};

// A cell kept on one line: line breaks, tabs and other control characters as escapes.
std::string OneLine(const std::string &utf8);

// The number of terminal columns a UTF-8 text takes (East Asian wide characters: two).
size_t DisplayWidth(const std::string &utf8);

}  // namespace quorvel::probe
