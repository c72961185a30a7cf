// file_names.cpp - UTF-8 names, UTF-16 calls on Windows.
#include "text/file_names.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace quorvel::probe {

#if defined(_WIN32)

std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
  return wide;
}

namespace {

std::string FromWide(std::wstring_view text, UINT codePage) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace

std::string WideToUtf8(std::wstring_view text) { return FromWide(text, CP_UTF8); }

std::string Utf8ToAnsi(std::string_view text) { return FromWide(Utf8ToWide(text), CP_ACP); }

std::FILE *OpenForReading(const std::string &path) {
  return _wfopen(Utf8ToWide(path).c_str(), L"rb");
}

#else

std::FILE *OpenForReading(const std::string &path) { return std::fopen(path.c_str(), "rb"); }

#endif

}  // namespace quorvel::probe
