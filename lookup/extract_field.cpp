// extract_field.cpp - entry lookup: key, entry, element, conversion, entities, copy.
#include "extract_field.h"

#include <string>

#include "lookup/key_search.h"
#include "lookup/text_search.h"
#include "lookup/value_handover.h"
#include "platform/codepage.h"
#include "plugin/copy_out_result.h"
#include "quorvel.h"

namespace quorvel {

namespace {

std::string UpperAscii(const char *text) {
  std::string upper(text);
  for (char &c : upper) c = static_cast<char>(lookup::FoldAscii(static_cast<unsigned char>(c)));
  return upper;
}

// The number of digits the CRC is padded to: kind 0 or 32 pads to 8 and kind 1 to 4. Any other
// kind gives 0, which leaves the CRC as passed.
size_t CrcWidth(int32_t crcKind) {
  switch (crcKind) {
    case 0:
    case 32:
      return 8;
    case 1:
      return 4;
    default:
      return 0;  // no padding
  }
}

// The four fixed bytes are '>', '<', '/' and '>'. For example, crc "00001A2B" with tag "ROMCRC"
// gives ">00001A2B</ROMCRC>".
std::string KeyText(std::string_view crc, std::string_view keyTag) {
  std::string key;
  key.reserve(crc.size() + keyTag.size() + 4);
  key.append(">").append(crc).append("</").append(keyTag).append(">");
  return key;
}

}  // namespace

int32_t ExtractFieldAlong(lookup::ScanPath path, const char *listText, const char *crc,
                          int32_t crcKind, char **out, int32_t outSize, std::string_view fieldTag,
                          std::string_view keyTag, std::string_view entryTag,
                          size_t nearBytes) {
  if (listText == nullptr || crc == nullptr) return QUORVEL_KEY_NOT_FOUND;

  const std::string plainCrc = UpperAscii(crc);
  const size_t width = CrcWidth(crcKind);
  // Zeros go in front only when the CRC is shorter than the width. For example, "1A2B" with kind 0
  // becomes "00001A2B", while a CRC already at or over the width stays as it is and both key forms
  // are then the same text.
  const std::string paddedCrc =
      plainCrc.size() < width ? std::string(width - plainCrc.size(), '0') + plainCrc : plainCrc;
  const std::string paddedKey = KeyText(paddedCrc, keyTag);
  const std::string plainKey = KeyText(plainCrc, keyTag);

  // One context for the whole call: the CPU is asked at most once, and only if the
  // scans go far enough to repay it.
  lookup::ScanContext scans(path);
  scans.SetNearBytes(nearBytes);
  // A match of the padded form anywhere in the text wins over a plain one. The same pass also
  // settles, when it can, whether the list declares UTF-8.
  const lookup::KeyLookup found =
      lookup::FindKeyAndDeclaration(listText, {paddedKey, plainKey}, scans);
  const lookup::KeyMatch key = found.key;
  if (key.pos == lookup::kNotFound) return QUORVEL_KEY_NOT_FOUND;

  // The entry is the last entry marker at or before the key.
  const size_t entry = lookup::FindBackward(listText, key.pos, entryTag, scans);
  if (entry == lookup::kNotFound) return QUORVEL_FIELD_NOT_FOUND;

  // The entry ends where the next one begins; an element beyond that belongs to another
  // game and must not be shown as this one's.
  const size_t entryEnd =
      lookup::FindForward(listText, key.pos + key.length, entryTag, lookup::kNotFound, scans);

  std::string openTag;
  openTag.append("<").append(fieldTag).append(">");
  // The search is bounded by entryEnd, so a field of the next entry is never taken. When there is
  // no next entry, entryEnd is kNotFound and the search runs to the text's NUL.
  const size_t open = lookup::FindForward(listText, entry, openTag, entryEnd, scans);
  if (open == lookup::kNotFound) return QUORVEL_FIELD_NOT_FOUND;
  const size_t valueBegin = open + openTag.size();

  std::string closeTag;
  closeTag.append("</").append(fieldTag).append(">");
  // The search starts at valueBegin, so "<NAME></NAME>" gives an empty value.
  const size_t valueEnd = lookup::FindForward(listText, valueBegin, closeTag, entryEnd, scans);
  if (valueEnd == lookup::kNotFound) return QUORVEL_FIELD_NOT_FOUND;

  // The value is a view into the list itself, which is neither modified nor copied here.
  const std::string_view value(listText + valueBegin, valueEnd - valueBegin);
  // The UTF-8 question is passed as a callable. The rest of the list is read for it only when
  // HandOverValue calls it.
  return CopyOutResult(
      lookup::HandOverValue(
          value, [&] { return lookup::DeclaresUtf8(listText, found, scans); },
          [](std::string_view utf8) { return platform::Utf8ToAnsi(utf8); }),
      out, outSize);
}

int32_t ExtractField(const char *listText, const char *crc, int32_t crcKind, char **out,
                     int32_t outSize, std::string_view fieldTag, std::string_view keyTag,
                     std::string_view entryTag) {
  // The exports take the chosen path with the default near-cache size.
  return ExtractFieldAlong(lookup::ScanPath::kChosen, listText, crc, crcKind, out, outSize,
                           fieldTag, keyTag, entryTag);
}

}  // namespace quorvel
