// host_fill.cpp - the calls a host makes for one catalog record, repeated per entry.
#include "host/host_fill.h"

namespace quorvel::probe {
namespace {

Cell FetchText(QuorvelFieldGetter getter, const char *list, const char *crc, int32_t crcKind,
               size_t *calls) {
  Cell cell;
  char *none = nullptr;
  ++*calls;
  const int32_t size = getter(list, crc, crcKind, &none, 0);
  if (size <= 0) {  // a failure, or a size no value fits in
    cell.result = size;
    return cell;
  }
  std::string buffer(static_cast<size_t>(size), '\0');
  char *out = buffer.data();
  ++*calls;
  cell.result = getter(list, crc, crcKind, &out, size);
  if (cell.result >= 0) {
    // What the host reads: the text up to its NUL, never past the buffer it gave.
    const size_t nul = buffer.find('\0');
    cell.text = buffer.substr(0, nul);
  }
  return cell;
}

Cell FetchNumber(QuorvelFieldGetter getter, const char *list, const char *crc, int32_t crcKind,
                 size_t *calls) {
  // The host passes its buffer as for any column; these getters never write to it.
  char buffer[16] = {};
  char *out = buffer;
  ++*calls;
  Cell cell;
  cell.result = getter(list, crc, crcKind, &out, sizeof buffer);
  return cell;
}

}  // namespace

bool Row::Fails() const {
  for (const Cell &cell : cells) {
    if (cell.result < 0) return true;
  }
  return false;
}

Row FillRow(const LoadedPlugin &plugin, const char *list, const std::string &crcText,
            int32_t crcKind, size_t *calls) {
  const std::array<QuorvelFieldGetter, 6> textGetters = {
      plugin.GetTitle, plugin.GetMaker, plugin.GetGenre,
      plugin.GetPrice, plugin.GetSaleDate, plugin.GetCountry};
  Row row;
  row.crc = crcText;
  const char *crc = row.crc.c_str();
  for (size_t c = 0; c < textGetters.size(); ++c) {
    row.cells[c] = FetchText(textGetters[c], list, crc, crcKind, calls);
  }
  row.cells[kImgNumColumn] = FetchNumber(plugin.GetImgNum, list, crc, crcKind, calls);
  row.cells[kYearColumn] = FetchNumber(plugin.GetYear, list, crc, crcKind, calls);
  return row;
}

std::string ResultName(int32_t result) {
  switch (result) {
    case QUORVEL_KEY_NOT_FOUND: return "KeyNotFound";
    case QUORVEL_FIELD_NOT_FOUND: return "FieldNotFound";
    case QUORVEL_NO_VALUE: return "NoValue";
    case QUORVEL_BAD_VALUE: return "BadValue";
    default: return "Error(" + std::to_string(result) + ")";
  }
}

}  // namespace quorvel::probe
