// cell_view.h - what the host shows for an entry's columns, by the plug-in's own rules.
//
// Every cell is computed by the code the getters run (the value as the lookup hands it
// over, then the column rule), never by a copy of it: a differential test holds this
// view to the real exports for every entry of many lists.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "host/host_fill.h"
#include "lint/entry_reader.h"

namespace quorvel::probe::lint {

// The value as the lookup hands it to a getter: converted from UTF-8 to code page 932
// when the list is read as UTF-8 (a value of ASCII bytes alone is the same either way),
// its five entities decoded.
std::string DeliveredValue(std::string_view raw, bool utf8);

// The host's calls for one record, as the probe makes them (a size query and a fetch of
// that size for text; the number for ImgNum and Year), for an entry found by its key.
struct EntryCells {
  std::array<Cell, kColumns> cells;  // Quorvel: Title Maker Genre Price SaleDate Country ImgNum Year
  Cell numericPrice;                 // the price column of Quorvel_PriceNumeric
};
EntryCells ViewEntry(const Entry &entry, std::string_view pieceText, bool utf8);

// One column's cell from the delivered value (column in the order above).
Cell ViewCell(size_t column, const std::string &delivered);
Cell ViewNumericPrice(const std::string &delivered);

// The column number that stands for Quorvel_PriceNumeric's price in a claim.
constexpr size_t kNumericPriceColumn = kColumns;

// A cell as a message quotes what the host shows: a text in quotes (UTF-8, control
// characters escaped), the number of ImgNum or Year, or the result code's name. Every
// "the host shows" of a message is made from a cell through this, never from the list's
// bytes, so that what the doctor says is what the plug-in returns.
std::string ShownCell(size_t column, const Cell &cell);

// The whole clause, "the host shows ..." in the run's language.
std::string HostShows(size_t column, const Cell &cell);

}  // namespace quorvel::probe::lint
