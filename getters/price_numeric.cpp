// price_numeric.cpp - GetPrice of Quorvel_PriceNumeric: the price without "," and "円",
// so that the host can sort and sum it as a number.
#include "plugin/export.h"
#include "plugin/export_guard.h"

#include "columns/column_rules.h"
#include "getters/field_tags.h"
#include "getters/scratch_field.h"
#include "plugin/copy_out_result.h"

#include <utility>

QUORVEL_EXPORT GetPrice(const char *listText, const char *crc, int32_t crcKind, char **out,
                        int32_t outSize) {
  return quorvel::GuardExport([&] {
    quorvel::ScratchField field =
        quorvel::ReadScratchField(listText, crc, crcKind, quorvel::tags::kPrice);
    if (field.code < 0) return field.code;
    // Tested before the size query: a price of nothing is no price, whatever was asked.
    const auto price = quorvel::columns::NumericPriceText(std::move(field.text));
    if (!price) return int32_t{QUORVEL_NO_VALUE};
    return quorvel::CopyOutResult(*price, out, outSize);
  });
}
