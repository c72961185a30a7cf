// cell_view.cpp - an entry's cells: the lookup's hand-over, the column rules, the host's copy.
#include "lint/cell_view.h"

#include "columns/column_rules.h"
#include "lint/lint_text.h"
#include "lint/long_values.h"
#include "lookup/value_handover.h"
#include "messages/lint_messages.h"
#include "platform/char_class.h"
#include "platform/codepage.h"
#include "quorvel.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe::lint {
namespace {

// A text the host fetched into a buffer of `size` bytes after asking for it.
Cell Fetched(std::string_view text, size_t size) {
  Cell cell;
  cell.text = std::string(text.substr(0, size - 1));
  cell.result = static_cast<int32_t>(cell.text.size());
  return cell;
}

Cell Code(int32_t result) {
  Cell cell;
  cell.result = result;
  return cell;
}

}  // namespace

std::string DeliveredValue(std::string_view raw, bool utf8) {
  // The host's code page is 932 wherever the list doctor runs: the portable table, not
  // the system's conversion.
  return lookup::HandOverValue(
      raw, [utf8] { return utf8; }, [](std::string_view text) { return platform::Utf8ToCp932Portable(text); });
}

Cell ViewNumericPrice(const std::string &delivered) {
  const auto price = columns::NumericPriceText(std::string(columns::ScratchCut(delivered)));
  return price ? Fetched(*price, price->size() + 1) : Code(QUORVEL_NO_VALUE);
}

Cell ViewCell(size_t column, const std::string &delivered) {
  const std::string cut(columns::ScratchCut(delivered));
  switch (column) {
    case kIm1Crc: {  // SaleDate: the host asks the size, is told 11, and fetches into 11 bytes
      const auto date = columns::SaleDateText(cut);
      return date ? Fetched(*date, columns::kSaleDateSizeAnswer) : Code(QUORVEL_NO_VALUE);
    }
    case kLocation: {  // Country
      const auto country = columns::CountryText(cut);
      return country ? Fetched(*country, country->size() + 1) : Code(QUORVEL_NO_VALUE);
    }
    case kImgNumColumn:
      return Code(columns::ReleaseNumberResult(cut, platform::StartsWithLetterOrDigitPortable(cut.c_str())));
    case kYearColumn:
      return Code(columns::YearResult(cut));
    default:  // Title, Maker, Genre and the plain price: the text as it is
      return Fetched(delivered, delivered.size() + 1);
  }
}

std::string ShownCell(size_t column, const Cell &cell) {
  if (cell.result < 0) return ResultName(cell.result);
  if (column == kImgNumColumn || column == kYearColumn) return std::to_string(cell.result);
  if (column == kLocation) return cell.text;  // a name from the plug-in's table: (E), Brazil
  return Say(msg::lint::kShownText, {ShowText(Cp932ToUtf8(cell.text), true)});
}

std::string HostShows(size_t column, const Cell &cell) {
  return Say(cell.result < 0 ? msg::lint::kHostShowsCode : msg::lint::kHostShows, {ShownCell(column, cell)});
}

EntryCells ViewEntry(const Entry &entry, std::string_view pieceText, bool utf8) {
  EntryCells view;
  for (size_t c = 0; c < kColumns; ++c) {
    const Element &element = entry.elements[c];
    if (!entry.marked || !element.found || !element.closed) {
      view.cells[c] = Code(QUORVEL_FIELD_NOT_FOUND);
      if (c == kIm2Crc) view.numericPrice = view.cells[c];
      continue;
    }
    // A value of megabytes is not converted whole (memory is bounded by the entry): the
    // cell of a text column then holds what a message quotes of it, its start.
    const std::string_view raw = pieceText.substr(element.valueBegin, element.valueEnd - element.valueBegin);
    const std::string delivered = DeliveredForChecks(c, raw, utf8);
    view.cells[c] = ViewCell(c, delivered);
    if (c == kIm2Crc) {
      // Quorvel_PriceNumeric reads only the price's start, as the reshaping columns do.
      view.numericPrice = ViewNumericPrice(raw.size() <= kLongValue ? delivered
                                                                   : DeliveredValue(raw.substr(0, kScratchSourceBytes), utf8));
    }
  }
  return view;
}

}  // namespace quorvel::probe::lint
