// reference.cpp - the oracle's behaviour, one literal step after another.
//
// Speed does not matter here; plainness does. Where the plug-in's own rules differ from
// the naive reading they are modelled as the plug-in states them: a field is taken only
// from its own entry, entities are decoded in one left-to-right pass, and arguments that
// cannot be written through are answered as size queries.
#include "tests/reference/reference.h"

#include <string>
#include <vector>

#include "platform/char_class.h"
#include "platform/codepage.h"

namespace quorvel::reference {

namespace {

// Key not found covers a null list, a null crc and an absent key element. Field not found covers a
// missing entry marker and an element outside the entry. kNoValue and kBadValue come only from the
// reshaping getters.
constexpr int32_t kKeyNotFound = -512;
constexpr int32_t kFieldNotFound = -513;
constexpr int32_t kNoValue = -768;
constexpr int32_t kBadValue = -769;

// Only ASCII letters change and no byte is added or removed. Offsets in the upper-cased copy
// therefore match the original, which lets ExtractField slice the unaltered text at the same
// positions.
std::string Upper(std::string text) {
  for (char &c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The result-copy rule. A buffer that cannot be written through (negative size, null
// out or *out) is treated like outSize 0.
int32_t CopyOut(const std::string &value, char **out, int32_t outSize) {
  const int32_t length = static_cast<int32_t>(value.size());
  if (outSize <= 0 || out == nullptr || *out == nullptr) return length + 1;
  std::string copied = value;
  // For example, "1980" with outSize 3: 5 > 3, so the text is cut to 2 bytes and "19" is written
  // with a NUL. A fetch returns bytes written, while a size query returns length plus one.
  if (length + 1 > outSize) copied.resize(static_cast<size_t>(outSize) - 1);
  for (size_t i = 0; i < copied.size(); ++i) (*out)[i] = copied[i];
  (*out)[copied.size()] = '\0';
  return static_cast<int32_t>(copied.size());
}

// Replaces every occurrence, left to right, resuming after the inserted text.
void ReplaceAll(std::string &text, const std::string &pattern, const std::string &replacement) {
  size_t pos = 0;
  while ((pos = text.find(pattern, pos)) != std::string::npos) {
    text.replace(pos, pattern.size(), replacement);
    pos += replacement.size();
  }
}

// One pass: at each '&' that begins one of the five entities its character is emitted
// and decoding resumes after the entity.
std::string DecodeEntities(const std::string &value) {
  // Each entity is matched where an '&' stands. Because decoding resumes after the entity,
  // "&amp;lt;" becomes "&lt;", not "<".
  static const std::pair<std::string, char> entities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string decoded;
  size_t i = 0;
  while (i < value.size()) {
    bool done = false;
    for (const auto &entity : entities) {
      if (value.compare(i, entity.first.size(), entity.first) == 0) {
        decoded += entity.second;
        i += entity.first.size();
        done = true;
        break;
      }
    }
    // Any byte that does not begin an entity, including a lone '&', is copied as it is.
    if (!done) decoded += value[i++];
  }
  return decoded;
}

int32_t ExtractField(const char *listText, const char *crc, int32_t crcKind, char **out,
                     int32_t outSize, const std::string &fieldTag) {
  const std::string keyTag = "ROMCRC";
  const std::string entryTag = "<GAME>";
  if (listText == nullptr || crc == nullptr) return kKeyNotFound;

  const std::string unaltered = listText;
  // Upper-casing both the list and the crc makes tag names and hex digits case-insensitive.
  const std::string search = Upper(listText);
  const std::string plainCrc = Upper(crc);
  std::string paddedCrc = plainCrc;

  // Without a "?>" the find yields npos and substr takes the whole list, so "UTF-8" anywhere in
  // the list then selects conversion.
  const size_t declarationEnd = search.find("?>");
  const bool utf8 = search.substr(0, declarationEnd).find("UTF-8") != std::string::npos;

  size_t width = 0;
  // Kinds 0 and 32 pad to 8 hex digits and kind 1 pads to 4. Every other kind pads nothing. For
  // example, "ABC" with kind 1 becomes "0ABC".
  if (crcKind == 0 || crcKind == 32) width = 8;
  if (crcKind == 1) width = 4;
  while (paddedCrc.size() < width) paddedCrc = "0" + paddedCrc;

  // The key includes '>' and the closing tag, so only the whole element content matches, not a
  // prefix. The padded form is tried before the crc as given.
  const std::string paddedKey = ">" + paddedCrc + "</" + keyTag + ">";
  const std::string plainKey = ">" + plainCrc + "</" + keyTag + ">";
  size_t key = search.find(paddedKey);
  size_t keyLength = paddedKey.size();
  if (key == std::string::npos) {
    key = search.find(plainKey);
    keyLength = plainKey.size();
  }
  if (key == std::string::npos) return kKeyNotFound;

  // The entry is the last marker before the key element.
  const size_t entry = search.rfind(entryTag, key);
  if (entry == std::string::npos) return kFieldNotFound;
  // The entry ends where the next marker after the key element begins.
  size_t entryEnd = search.find(entryTag, key + keyLength);
  // The last entry runs to the end of the list.
  if (entryEnd == std::string::npos) entryEnd = search.size();

  const std::string openTag = "<" + fieldTag + ">";
  const std::string closeTag = "</" + fieldTag + ">";
  // The field is searched from the start of the entry, so it may stand before the key element.
  // Both tags must end within entryEnd so that an element of the next entry is never taken.
  const size_t open = search.find(openTag, entry);
  if (open == std::string::npos || open + openTag.size() > entryEnd) return kFieldNotFound;
  const size_t valueBegin = open + openTag.size();
  const size_t close = search.find(closeTag, valueBegin);
  if (close == std::string::npos || close + closeTag.size() > entryEnd) return kFieldNotFound;

  // The value is sliced from the unaltered copy, so it keeps its case.
  std::string value = unaltered.substr(valueBegin, close - valueBegin);
  if (utf8) value = platform::Utf8ToCp932Portable(value);
  // The value stops at an embedded NUL, as a C string would, and entities are decoded only after
  // conversion.
  value = value.substr(0, value.find('\0'));
  return CopyOut(DecodeEntities(value), out, outSize);
}

// What a reshaping getter receives: the lookup's code and its scratch text (at most 254
// bytes, since it tells the lookup that its buffer holds 255).
struct Scratch {
  int32_t code;
  std::string text;
};

Scratch ReadScratch(const char *listText, const char *crc, int32_t crcKind,
                    const std::string &fieldTag) {
  // The block starts zeroed. With outSize 255 at most 254 bytes plus a NUL are written, and a
  // negative code leaves it empty.
  std::vector<char> block(1024, '\0');
  char *pointer = block.data();
  const int32_t code = ExtractField(listText, crc, crcKind, &pointer, 255, fieldTag);
  return {code, std::string(block.data())};
}

// atoi, with a digit run too long for 32 bits held at the nearest limit.
int32_t Atoi(const std::string &text) {
  // These are the six whitespace bytes isspace accepts in the C locale.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\v' || text[i] == '\f' || text[i] == '\r'))
    ++i;
  int sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') sign = -1;
    ++i;
  }
  long long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    // Holding at 3000000000 keeps the long long from overflowing on any digit run while still
    // exceeding both limits after the sign. For example, "-99999999999" gives INT32_MIN.
    if (value > 3000000000LL) value = 3000000000LL;
    ++i;
  }
  value *= sign;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// This is the same condition under which CopyOut answers as a size query.
bool SizeQuery(char **out, int32_t outSize) {
  return outSize <= 0 || out == nullptr || *out == nullptr;
}

// These are the same bytes as the tests' year, month and day markers.
const std::string kYear = "\x94\x4E";
const std::string kMonth = "\x8C\x8E";
const std::string kDay = "\x93\xFA";

}  // namespace

int32_t Deliverable::GetPluginVersion() const { return 101; }

int32_t Deliverable::GetPluginAuthor(char **out, int32_t outSize) const {
  return CopyOut("qorin - quorvel.example.org", out, outSize);
}

int32_t Deliverable::GetPluginInfo(char **out, int32_t outSize) const {
  std::string text =
      "Harnet\x8E\x81\x82\xCC"
      "Trevassa\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x8A\x83\x6C\x81\x5B\x83\x80\x83\x66"
      "\x81\x5B\x83\x5E\x82\xF0\x94\x71\x8E\xD8\x82\xB5\x82\xDC\x82\xB7\x81\x42";
  // Only the Quorvel_PriceNumeric deliverable appends this suffix.
  if (numericPrice) text += "\x28\x89\xBF\x8A\x69\x90\x94\x92\x6C\x89\xBB\x29";
  return CopyOut(text, out, outSize);
}

// Each plain text getter is one element lookup; the element names are used as they stand.
int32_t Deliverable::GetMaker(const char *l, const char *c, int32_t k, char **o, int32_t s) const {
  return ExtractField(l, c, k, o, s, "PUBLISHER");
}
int32_t Deliverable::GetTitle(const char *l, const char *c, int32_t k, char **o, int32_t s) const {
  return ExtractField(l, c, k, o, s, "TITLE");
}
int32_t Deliverable::GetGenre(const char *l, const char *c, int32_t k, char **o, int32_t s) const {
  return ExtractField(l, c, k, o, s, "SOURCEROM");
}

int32_t Deliverable::GetPrice(const char *l, const char *c, int32_t k, char **o, int32_t s) const {
  // The numeric variant works on the scratch text, already cut to 254 bytes, and passes lookup
  // failures through. If only commas and yen were present, the result is kNoValue.
  if (!numericPrice) return ExtractField(l, c, k, o, s, "IM2CRC");
  Scratch field = ReadScratch(l, c, k, "IM2CRC");
  if (field.code < 0) return field.code;
  ReplaceAll(field.text, ",", "");
  ReplaceAll(field.text, "\x89\x7E", "");
  if (field.text.empty()) return kNoValue;
  return CopyOut(field.text, o, s);
}

int32_t Deliverable::GetSaleDate(const char *l, const char *c, int32_t k, char **o,
                                 int32_t s) const {
  // A size query answers 11 once the field is found, without reshaping. Passing nullptr and 0
  // makes ExtractField return only its code.
  if (SizeQuery(o, s)) {
    const int32_t code = ExtractField(l, c, k, nullptr, 0, "IM1CRC");
    return code < 0 ? code : 11;
  }
  Scratch field = ReadScratch(l, c, k, "IM1CRC");
  if (field.code < 0) return field.code;
  std::string &date = field.text;
  // A day marker selects year to "-", month to "--" and day to "-*". For example, "2005年3月5日"
  // becomes "2005-3--5-*", then padding gives "2005-03--05-*", and the last two replacements give
  // "2005-03-05".
  if (date.find(kDay) != std::string::npos) {
    ReplaceAll(date, kYear, "-");
    ReplaceAll(date, kMonth, "--");
    ReplaceAll(date, kDay, "-*");
  } else if (date.find(kMonth) != std::string::npos) {
    ReplaceAll(date, kYear, "-");
    ReplaceAll(date, kMonth, "-*");
  } else if (date.find(kYear) != std::string::npos) {
    ReplaceAll(date, kYear, "");
  } else {
    return kNoValue;
  }
  // Only a single digit between hyphens is padded; "-12-" never matches "-1-".
  for (char digit = '1'; digit <= '9'; ++digit) {
    ReplaceAll(date, std::string("-") + digit + "-", std::string("-0") + digit + "-");
  }
  ReplaceAll(date, "--", "-");
  ReplaceAll(date, "-*", "");
  // For example, the era name plus "17-03-05" is 12 bytes, so it is refused.
  if (date.empty() || date.size() > 11) return kNoValue;
  return CopyOut(date, o, s);
}

int32_t Deliverable::GetCountry(const char *l, const char *c, int32_t k, char **o,
                                int32_t s) const {
  static const char *const texts[26] = {
      "(E)",     "(U)",      "(G)",  "(C)",  "(S)",    "(F)",    "(I)",
      "(J)",     "(NL)",     "(UK)", "Denmark", "(FN)", "Norway", "Poland",
      "Portugal", "(SW)",    "(EU)", "(EUJ)", "(UJ)",  "(A)",    "(K)",
      "Brazil",  "South Korea", "Europe Brazil", "Europe USA Brazil", "USA Brazil"};
  const Scratch field = ReadScratch(l, c, k, "LOCATION");
  if (field.code < 0) return field.code;
  // Text without leading digits gives 0, so an empty or non-numeric location yields the first
  // text. Anything outside 0 to 25 yields kNoValue.
  const int32_t code = Atoi(field.text);
  if (code < 0 || code > 25) return kNoValue;
  return CopyOut(texts[code], o, s);
}

int32_t Deliverable::GetImgNum(const char *l, const char *c, int32_t k, char **, int32_t) const {
  const Scratch field = ReadScratch(l, c, k, "RELEASENUMBER");
  if (field.code < 0) return field.code;
  // out and outSize are ignored and the number itself is the result. A leading letter passes the
  // check but Atoi gives 0. A failing first character gives kBadValue, or kNoValue if the text is
  // empty.
  if (platform::StartsWithLetterOrDigitPortable(field.text.c_str())) return Atoi(field.text);
  return field.text.empty() ? kNoValue : kBadValue;
}

int32_t Deliverable::GetYear(const char *l, const char *c, int32_t k, char **, int32_t) const {
  const Scratch field = ReadScratch(l, c, k, "SAVETYPE");
  if (field.code < 0) return field.code;
  if (field.text.empty()) return kNoValue;
  const int32_t year = Atoi(field.text);
  // The range 1850 to 2060 is inclusive. "2005abc" gives 2005 and "1849" gives kBadValue.
  return (year >= 1850 && year <= 2060) ? year : kBadValue;
}

}  // namespace quorvel::reference
