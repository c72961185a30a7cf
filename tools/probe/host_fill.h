// host_fill.h - filling the eight catalog columns through the plug-in, as a host does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin_loader.h"

namespace quorvel::probe {

constexpr size_t kColumns = 8;
// The host's columns, in the order the probe shows them.
constexpr std::array<const char *, kColumns> kColumnNames = {
    "Title", "Maker", "Genre", "Price", "SaleDate", "Country", "ImgNum", "Year"};
constexpr size_t kImgNumColumn = 6, kYearColumn = 7;

struct Cell {
  int32_t result = 0;  // what the getter returned (the fetch's result for text columns)
  std::string text;    // text columns: the bytes the host received, code page 932
};

struct Row {
  std::string crc;  // as found in the list (or given), passed to the plug-in unchanged
  std::array<Cell, kColumns> cells;
  bool Fails() const;
};

struct FillStats {
  size_t entries = 0;
  size_t calls = 0;      // calls into the plug-in, size queries included
  double seconds = 0.0;  // the whole fill, every entry and column
};

// For every CRC: the six text getters by a size query (outSize 0) and a fetch into a
// buffer of exactly that size; GetImgNum and GetYear by the number they return.
std::vector<Row> FillColumns(const LoadedPlugin &plugin, const std::string &listText,
                             const std::vector<std::string> &crcs, int32_t crcKind,
                             FillStats *stats);

// KeyNotFound, FieldNotFound, NoValue, BadValue, or "Error(N)" for any other negative.
std::string ResultName(int32_t result);

}  // namespace quorvel::probe
