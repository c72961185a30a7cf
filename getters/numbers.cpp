// numbers.cpp - GetImgNum and GetYear: columns whose value is the result itself.
// Neither touches the host's buffer.
#include "plugin/export.h"
#include "plugin/export_guard.h"

#include "columns/column_rules.h"
#include "getters/field_tags.h"
#include "getters/scratch_field.h"
#include "platform/char_class.h"

QUORVEL_EXPORT GetImgNum(const char *listText, const char *crc, int32_t crcKind, char ** /*out*/,
                         int32_t /*outSize*/) {
  return quorvel::GuardExport([&]() -> int32_t {
    const quorvel::ScratchField field =
        quorvel::ReadScratchField(listText, crc, crcKind, quorvel::tags::kImgNum);
    if (field.code < 0) return field.code;
    return quorvel::columns::ReleaseNumberResult(
        field.text, quorvel::platform::StartsWithLetterOrDigit(field.text.c_str()));
  });
}

QUORVEL_EXPORT GetYear(const char *listText, const char *crc, int32_t crcKind, char ** /*out*/,
                       int32_t /*outSize*/) {
  return quorvel::GuardExport([&]() -> int32_t {
    const quorvel::ScratchField field =
        quorvel::ReadScratchField(listText, crc, crcKind, quorvel::tags::kYear);
    if (field.code < 0) return field.code;
    return quorvel::columns::YearResult(field.text);
  });
}
