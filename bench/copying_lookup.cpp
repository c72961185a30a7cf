// copying_lookup.cpp - a copying reference lookup (copies, upper-casing and find): the
// yardstick the lookup is compared with.
#include "copying_lookup.h"

#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/codepage.h"
#endif

namespace quorvel::bench {

namespace {

void Upper(std::string &s) {
  for (char &c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::string Convert(const std::string &value) {
#if defined(_WIN32)
  const int n = MultiByteToWideChar(CP_UTF8, 0, value.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<size_t>(n) * 4 + 20, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, value.c_str(), -1, wide.data(), n);
  const int m = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  std::vector<char> ansi(static_cast<size_t>(m) * 4 + 40, '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, ansi.data(), m, nullptr, nullptr);
  return std::string(ansi.data());
#else
  return platform::Utf8ToAnsi(value);
#endif
}

void ReplaceAll(std::string &s, const std::string &from, const std::string &to) {
  std::string result;
  size_t at = 0;
  for (size_t hit; (hit = s.find(from, at)) != std::string::npos; at = hit + from.size()) {
    result.append(s, at, hit - at).append(to);
  }
  result.append(s, at, std::string::npos);
  s.swap(result);
}

}  // namespace

int32_t CopyingExtractField(const char *listText, const char *crc, int32_t crcKind, char *out,
                            int32_t outSize, const char *fieldTag) {
  // The value is cut from this unchanged copy, while every search runs on the upper-cased copy, so
  // tags and CRCs match in any case; the offsets line up because Upper keeps the length.
  const std::string original(listText);
  std::string search(listText);
  Upper(search);
  std::string plainCrc(crc);
  Upper(plainCrc);
  std::string paddedCrc = plainCrc;

  // Only the text before the first "?>" is checked for "UTF-8". With no "?>", substr takes the
  // whole text.
  const size_t declarationEnd = search.find("?>");
  const bool utf8 = search.substr(0, declarationEnd).find("UTF-8") != std::string::npos;

  // The CRC is zero-padded to 8 characters for kind 0 or 32, to 4 for kind 1, and not at all
  // otherwise. For example, "12AB34" with kind 0 becomes "0012AB34".
  const size_t width = (crcKind == 0 || crcKind == 32) ? 8 : crcKind == 1 ? 4 : 0;
  while (paddedCrc.size() < width) paddedCrc.insert(0, "0");
  const std::string paddedKey = ">" + paddedCrc + "</ROMCRC>";
  const std::string plainKey = ">" + plainCrc + "</ROMCRC>";

  // The padded key is tried first, then the CRC as given. If neither is found, the result is -512.
  size_t key = search.find(paddedKey);
  if (key == std::string::npos) key = search.find(plainKey);
  if (key == std::string::npos) return -512;
  // This is the nearest "<GAME>" at or before the key, taken as the start of the entry holding it.
  const size_t entry = search.rfind("<GAME>", key);
  if (entry == std::string::npos) return -513;
  const std::string openTag = std::string("<") + fieldTag + ">";
  const std::string closeTag = std::string("</") + fieldTag + ">";
  // The field is the first opening tag after that marker, and its value runs to the next closing
  // tag.
  const size_t open = search.find(openTag, entry);
  if (open == std::string::npos) return -513;
  const size_t begin = open + openTag.size();
  const size_t end = search.find(closeTag, begin);
  if (end == std::string::npos) return -513;

  std::string value = original.substr(begin, end - begin);
  if (utf8) value = Convert(value);
  // The passes run in sequence on the same string, so "&amp;lt;" becomes "&lt;" and then "<" in
  // the next pass.
  ReplaceAll(value, "&amp;", "&");
  ReplaceAll(value, "&lt;", "<");
  ReplaceAll(value, "&gt;", ">");
  ReplaceAll(value, "&quot;", "\"");
  ReplaceAll(value, "&apos;", "'");

  // With outSize 0, out is untouched and the size needed, NUL included, is returned.
  if (outSize == 0) return static_cast<int32_t>(value.size() + 1);
  // The copy is cut to outSize - 1 bytes. For example, a 300-byte value with outSize 256 writes
  // 255 bytes plus a NUL and returns 255.
  const size_t n = value.size() < static_cast<size_t>(outSize) - 1 ? value.size()
                                                                     : static_cast<size_t>(outSize) - 1;
  std::memcpy(out, value.data(), n);
  out[n] = '\0';
  return static_cast<int32_t>(n);
}

}  // namespace quorvel::bench
