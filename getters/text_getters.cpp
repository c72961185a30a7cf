// text_getters.cpp - maker, title and genre: the element's text, straight to the host.
#include "plugin/export.h"
#include "plugin/export_guard.h"

#include "getters/field_tags.h"
#include "lookup/extract_field.h"

namespace {

int32_t PlainText(const char *listText, const char *crc, int32_t crcKind, char **out,
                  int32_t outSize, std::string_view fieldTag) {
  return quorvel::GuardExport([&] {
    return quorvel::ExtractField(listText, crc, crcKind, out, outSize, fieldTag,
                                 quorvel::tags::kKey, quorvel::tags::kEntry);
  });
}

}  // namespace

QUORVEL_EXPORT GetMaker(const char *listText, const char *crc, int32_t crcKind, char **out,
                        int32_t outSize) {
  return PlainText(listText, crc, crcKind, out, outSize, quorvel::tags::kMaker);
}

QUORVEL_EXPORT GetTitle(const char *listText, const char *crc, int32_t crcKind, char **out,
                        int32_t outSize) {
  return PlainText(listText, crc, crcKind, out, outSize, quorvel::tags::kTitle);
}

QUORVEL_EXPORT GetGenre(const char *listText, const char *crc, int32_t crcKind, char **out,
                        int32_t outSize) {
  return PlainText(listText, crc, crcKind, out, outSize, quorvel::tags::kGenre);
}
