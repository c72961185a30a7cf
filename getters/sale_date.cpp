// sale_date.cpp - GetSaleDate: 2005年3月5日 becomes 2005-03-05.
#include "plugin/export.h"
#include "plugin/export_guard.h"

#include "columns/column_rules.h"
#include "getters/field_tags.h"
#include "getters/scratch_field.h"
#include "lookup/extract_field.h"
#include "plugin/copy_out_result.h"

#include <utility>

QUORVEL_EXPORT GetSaleDate(const char *listText, const char *crc, int32_t crcKind, char **out,
                           int32_t outSize) {
  return quorvel::GuardExport([&]() -> int32_t {
    if (quorvel::IsSizeQuery(out, outSize)) {
      // Answered without the rewrite: hosts size their buffer by a full date.
      const int32_t code = quorvel::ExtractField(listText, crc, crcKind, out, 0, quorvel::tags::kSaleDate,
                                                 quorvel::tags::kKey, quorvel::tags::kEntry);
      return code < 0 ? code : quorvel::columns::kSaleDateSizeAnswer;
    }
    quorvel::ScratchField field =
        quorvel::ReadScratchField(listText, crc, crcKind, quorvel::tags::kSaleDate);
    if (field.code < 0) return field.code;
    const auto date = quorvel::columns::SaleDateText(std::move(field.text));
    if (!date) return QUORVEL_NO_VALUE;
    return quorvel::CopyOutResult(*date, out, outSize);
  });
}
