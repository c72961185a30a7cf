// country.cpp - GetCountry: the location code of the entry as a short region text.
#include "plugin/export.h"
#include "plugin/export_guard.h"

#include "columns/column_rules.h"
#include "getters/field_tags.h"
#include "getters/scratch_field.h"
#include "plugin/copy_out_result.h"

QUORVEL_EXPORT GetCountry(const char *listText, const char *crc, int32_t crcKind, char **out,
                          int32_t outSize) {
  return quorvel::GuardExport([&]() -> int32_t {
    const quorvel::ScratchField field =
        quorvel::ReadScratchField(listText, crc, crcKind, quorvel::tags::kCountry);
    if (field.code < 0) return field.code;
    // Before the size query: a code we have no text for has no size either.
    const auto text = quorvel::columns::CountryText(field.text);
    if (!text) return QUORVEL_NO_VALUE;
    return quorvel::CopyOutResult(*text, out, outSize);
  });
}
