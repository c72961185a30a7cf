// host_fill.h - filling the eight catalog columns through the plug-in, as a host does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/plugin_loader.h"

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
  bool interrupted = false;  // Ctrl-C stopped the fill after `entries`
};

// One catalog record: the calls a host makes for one CRC. *calls counts them.
Row FillRow(const LoadedPlugin &plugin, const char *listText, const std::string &crc,
            int32_t crcKind, size_t *calls);

// KeyNotFound, FieldNotFound, NoValue, BadValue, or "Error(N)" for any other negative.
std::string ResultName(int32_t result);

}  // namespace quorvel::probe
