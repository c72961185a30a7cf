// numbers.cpp - GetImgNum and GetYear: columns whose value is the result itself.
// Neither touches the host's buffer.
#include "plugin/export.h"
#include "plugin/export_guard.h"

#include "getters/field_tags.h"
#include "getters/scratch_field.h"
#include "platform/char_class.h"

QUORVEL_EXPORT GetImgNum(const char *listText, const char *crc, int32_t crcKind, char ** /*out*/,
                         int32_t /*outSize*/) {
  return quorvel::GuardExport([&]() -> int32_t {
    const quorvel::ScratchField field =
        quorvel::ReadScratchField(listText, crc, crcKind, quorvel::tags::kImgNum);
    if (field.code < 0) return field.code;
    // Judged by the first character only: a release number that starts with a letter
    // reads as 0, one that starts with a sign or a bracket is refused.
    if (quorvel::platform::StartsWithLetterOrDigit(field.text.c_str()))
      return quorvel::LeadingInteger(field.text);
    return field.text.empty() ? QUORVEL_NO_VALUE : QUORVEL_BAD_VALUE;
  });
}

QUORVEL_EXPORT GetYear(const char *listText, const char *crc, int32_t crcKind, char ** /*out*/,
                       int32_t /*outSize*/) {
  return quorvel::GuardExport([&]() -> int32_t {
    const quorvel::ScratchField field =
        quorvel::ReadScratchField(listText, crc, crcKind, quorvel::tags::kYear);
    if (field.code < 0) return field.code;
    if (field.text.empty()) return QUORVEL_NO_VALUE;
    const int32_t year = quorvel::LeadingInteger(field.text);
    return (year >= 1850 && year <= 2060) ? year : QUORVEL_BAD_VALUE;
  });
}
