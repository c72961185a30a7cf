// value_text.cpp - from the list's bytes to UTF-8 and back, keeping what did not change.
#include "lint/value_text.h"

#include <algorithm>

#include "lint/encoding_reading.h"
#include "lint/lint_text.h"
#include "lookup/value_handover.h"
#include "platform/codepage.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe::lint {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The code-page-932 character at raw[i]: a lead byte and the byte after it, or one byte.
std::string_view Cp932Character(std::string_view raw, size_t i) {
  return raw.substr(i, IsLeadByte(static_cast<unsigned char>(raw[i])) && i + 1 < raw.size() ? 2 : 1);
}

// Code page 932 as UTF-8, through the same table as the plug-in's conversion.
std::string ToCp932(std::string_view utf8, bool *complete) {
  const std::string bytes = platform::Utf8ToCp932Portable(utf8);
  // A character the code page lacks comes out as '?': then the text has no form there.
  *complete = std::count(bytes.begin(), bytes.end(), '?') == std::count(utf8.begin(), utf8.end(), '?') &&
              Cp932ToUtf8(bytes) == utf8;
  return bytes;
}

}  // namespace

std::optional<std::string> ConvertValue(std::string_view raw, bool fromUtf8) {
  if (!fromUtf8) {
    std::string utf8 = Cp932ToUtf8(raw);
    if (utf8.find(kReplacement) != std::string::npos) return std::nullopt;
    return utf8;
  }
  if (FirstInvalidUtf8(raw) != std::string_view::npos) return std::nullopt;
  bool complete = true;
  std::string bytes = ToCp932(raw, &complete);
  if (!complete) return std::nullopt;
  return bytes;
}

std::optional<ValueText> ValueText::Read(std::string_view raw, bool listUtf8) {
  ValueText value;
  if (lookup::IsAscii(raw)) {
    value.listUtf8_ = listUtf8;
    value.utf8_ = std::string(raw);
    return value;
  }
  // A value in the other encoding (as the doctor reads it: implausible in the list's own,
  // plausible in the other) is corrected in its own and written back in it: converting
  // it is the encoding-stray fix-it's, never a side effect of another correction. 蟾ｦ
  // (E5 B7 A6) in a code-page-932 list is the list's own, although it is valid UTF-8 too.
  const bool utf8 = InOtherEncoding(raw, listUtf8) ? !listUtf8 : listUtf8;
  value.listUtf8_ = utf8;
  if (utf8) {
    if (FirstInvalidUtf8(raw) != std::string_view::npos) return std::nullopt;
    value.utf8_ = std::string(raw);
    return value;
  }
  // Code page 932, character by character, each keeping its bytes where it stays.
  for (size_t i = 0; i < raw.size();) {
    const std::string_view bytes = Cp932Character(raw, i);
    const std::string character = Cp932ToUtf8(bytes);
    if (character.find(kReplacement) != std::string::npos) return std::nullopt;
    value.utf8_ += character;
    i += bytes.size();
  }
  value.raw_ = raw;
  value.ownBytes_ = true;
  return value;
}

std::optional<std::string> ValueText::Write(std::string &&fixed) const {
  // ASCII reads the same in both encodings (a NUL aside, which ends the text for the
  // conversion): a long ASCII value is not converted into two more copies of itself.
  if (listUtf8_ || (lookup::IsAscii(fixed) && fixed.find('\0') == std::string::npos)) return std::move(fixed);
  return Write(std::string_view(fixed));
}

std::optional<std::string> ValueText::Write(std::string_view fixed) const {
  if (listUtf8_) return std::string(fixed);
  bool complete = true;
  if (!ownBytes_ || raw_.empty()) {
    std::string bytes = ToCp932(fixed, &complete);
    if (!complete) return std::nullopt;
    return bytes;
  }
  // Every character the fix kept keeps its bytes: the fixed text is matched, character by
  // character, against the written one in order; only what is new is converted.
  std::string bytes;
  size_t next = 0;  // the first byte of the first written character not matched yet
  for (size_t at = 0; at < fixed.size();) {
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(fixed[at]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    const std::string_view character = fixed.substr(at, length);
    at += length;
    size_t k = next;
    std::string_view written;
    while (k < raw_.size() && Cp932ToUtf8(written = Cp932Character(raw_, k)) != character) k += written.size();
    if (k < raw_.size()) {
      bytes += written;
      next = k + written.size();
      continue;
    }
    bytes += ToCp932(character, &complete);
    if (!complete) return std::nullopt;
  }
  return bytes;
}

}  // namespace quorvel::probe::lint
