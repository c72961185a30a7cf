// country.cpp - GetCountry: the location code of the entry as a short region text.
#include "plugin/export.h"
#include "plugin/export_guard.h"

#include "getters/field_tags.h"
#include "getters/scratch_field.h"
#include "plugin/copy_out_result.h"

namespace {

// Indexed by the location code; the lists use 0 to 25.
constexpr std::string_view LocationTexts[] = {
    "(E)",  "(U)",  "(G)",     "(C)",    "(S)",    "(F)",      "(I)",  "(J)",  "(NL)",
    "(UK)", "Denmark", "(FN)", "Norway", "Poland", "Portugal", "(SW)", "(EU)", "(EUJ)",
    "(UJ)", "(A)",  "(K)",     "Brazil", "South Korea", "Europe Brazil", "Europe USA Brazil",
    "USA Brazil"};
static_assert(sizeof(LocationTexts) / sizeof(LocationTexts[0]) == 26);

}  // namespace

QUORVEL_EXPORT GetCountry(const char *listText, const char *crc, int32_t crcKind, char **out,
                          int32_t outSize) {
  return quorvel::GuardExport([&]() -> int32_t {
    const quorvel::ScratchField field =
        quorvel::ReadScratchField(listText, crc, crcKind, quorvel::tags::kCountry);
    if (field.code < 0) return field.code;
    const int32_t code = quorvel::LeadingInteger(field.text);
    // Before the size query: a code we have no text for has no size either.
    if (code < 0 || code > 25) return QUORVEL_NO_VALUE;
    return quorvel::CopyOutResult(LocationTexts[code], out, outSize);
  });
}
