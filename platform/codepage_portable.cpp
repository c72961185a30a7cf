// codepage_portable.cpp - UTF-8 to code page 932 without Windows, byte for byte as Windows.
//
// Windows converts in two steps, MultiByteToWideChar(CP_UTF8, 0) and then
// WideCharToMultiByte(932, 0), and so do we: a decoder that repeats Windows' handling of
// malformed UTF-8 exactly (as measured under Wine; it is not Unicode's "maximal subpart"
// rule), and a generated table of what Windows writes for each UTF-16 code unit.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "codepage.h"
#include "cp932.h"

namespace quorvel::platform {
namespace {

#include "cp932_table.inc"

constexpr char16_t kReplacement = 0xFFFD;

// Where a sequence may continue: its length and the range its second byte must lie in.
// Only E0, ED, F0 and F4 narrow that range, which rules out overlong forms, encoded
// surrogates and code points above U+10FFFF.
struct Lead {
  int length;  // 0: the byte cannot start a sequence
  unsigned char low, high;
};

constexpr Lead LeadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};  // 80..BF, C0, C1, F5..FF
}

constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void AppendUnit(std::string &out, char16_t unit) {
  const std::uint16_t code = Cp932FromUnit(unit);
  if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

void AppendCodePoint(std::string &out, char32_t codePoint) {
  if (codePoint < 0x10000) return AppendUnit(out, static_cast<char16_t>(codePoint));
  // Windows converts the two halves of the pair one by one: each becomes the default.
  codePoint -= 0x10000;
  AppendUnit(out, static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  AppendUnit(out, static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

}  // namespace

std::uint16_t Cp932FromUnit(char16_t unit) {
  return kCp932Pages[kCp932PageOf[unit >> 8]][unit & 0xFF];
}

bool Cp932RoundTrips(char16_t unit) {
  if (Cp932FromUnit(unit) == '?' && unit != u'?') return false;
  return !std::binary_search(std::begin(kCp932BestFit), std::end(kCp932BestFit), unit);
}

std::string Utf8ToCp932Portable(std::string_view value) {
  // Windows is handed a NUL-terminated string: it never sees past a NUL.
  value = value.substr(0, value.find('\0'));
  const size_t size = value.size();
  // The terminator takes part in decoding, as it does for Windows: it ends a sequence.
  auto byteAt = [&](size_t i) -> unsigned char { return i < size ? value[i] : 0; };

  std::string out;
  out.reserve(size);  // no sequence yields more bytes than it had
  for (size_t i = 0; i < size;) {
    const unsigned char byte = value[i];
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    const Lead lead = LeadOf(byte);
    if (lead.length == 0) {
      AppendUnit(out, kReplacement);
      ++i;
      continue;
    }
    // Wine's decoder: a sequence that would run past the terminator takes the rest of
    // the value, terminator included, into one U+FFFD ("41 F0 41" gives "A?", the second
    // A lost). That needs a three-byte lead last or a four-byte lead among the last two
    // bytes. We do the same so that both builds agree byte for byte.
    if (i + lead.length > size + 1) {
      AppendUnit(out, kReplacement);
      break;
    }
    const unsigned char second = byteAt(i + 1);
    if (second < lead.low || second > lead.high) {
      // A continuation byte outside the lead's range still belongs to the bad sequence;
      // anything else is read again as the start of the next one.
      AppendUnit(out, kReplacement);
      i += IsContinuation(second) ? 2 : 1;
      continue;
    }
    char32_t codePoint = (byte & (0x7F >> lead.length)) << 6 | (second & 0x3F);
    int taken = 2;
    while (taken < lead.length && IsContinuation(byteAt(i + taken))) {
      codePoint = codePoint << 6 | (byteAt(i + taken) & 0x3F);
      ++taken;
    }
    if (taken < lead.length) {
      AppendUnit(out, kReplacement);  // cut short: the byte that cut it starts anew
    } else {
      AppendCodePoint(out, codePoint);
    }
    i += taken;
  }
  return out;
}

}  // namespace quorvel::platform
