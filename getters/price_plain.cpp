// price_plain.cpp - GetPrice of Quorvel: the price exactly as the list stores it.
#include "plugin/export.h"
#include "plugin/export_guard.h"

#include "getters/field_tags.h"
#include "lookup/extract_field.h"

QUORVEL_EXPORT GetPrice(const char *listText, const char *crc, int32_t crcKind, char **out,
                        int32_t outSize) {
  return quorvel::GuardExport([&] {
    return quorvel::ExtractField(listText, crc, crcKind, out, outSize, quorvel::tags::kPrice,
                                 quorvel::tags::kKey, quorvel::tags::kEntry);
  });
}
