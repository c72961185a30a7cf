// utf8_output.cpp - UTF-8 to a terminal or a pipe, the same bytes in both builds.
#include "text/utf8_output.h"

#include "messages/system_reason.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>

#include <cstdio>
#endif

namespace quorvel::probe {
namespace {
std::string g_lastFailure;
}  // namespace

std::string LastWriteFailure() { return g_lastFailure; }

#if defined(_WIN32)

namespace {

bool Failed() {
  g_lastFailure = WindowsWriteReason(GetLastError());
  return false;
}

bool WriteAllBytes(HANDLE handle, const char *data, size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 20) ? (1u << 20) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(handle, data, chunk, &written, nullptr) || written == 0) return Failed();
    data += written;
    size -= written;
  }
  return true;
}

bool WriteConsoleUtf8(HANDLE handle, const std::string &text) {
  // The text is valid UTF-8 (the probe makes it so), whole lines at a time, so no
  // character is split between two calls.
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0);
  if (units <= 0) return Failed();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  for (size_t done = 0; done < wide.size();) {
    const DWORD chunk = wide.size() - done > 8192 ? 8192 : static_cast<DWORD>(wide.size() - done);
    DWORD written = 0;
    if (!WriteConsoleW(handle, wide.data() + done, chunk, &written, nullptr) || written == 0) {
      return Failed();
    }
    done += written;
  }
  return true;
}

}  // namespace

bool WriteUtf8(Stream stream, const std::string &text) {
  if (text.empty()) return true;
  HANDLE handle = GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return Failed();
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return WriteConsoleUtf8(handle, text);
  return WriteAllBytes(handle, text.data(), text.size());
}

bool WriteInConsoleCodePage(Stream stream, const std::string &text) {
  if (text.empty()) return true;
  HANDLE handle = GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return Failed();
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return WriteConsoleUtf8(handle, text);
  UINT codePage = GetConsoleOutputCP();
  if (codePage == 0) codePage = GetACP();
  if (codePage == CP_UTF8) return WriteAllBytes(handle, text.data(), text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return Failed();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  const int bytes = WideCharToMultiByte(codePage, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return Failed();
  std::string converted(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), units, converted.data(), bytes, nullptr, nullptr);
  return WriteAllBytes(handle, converted.data(), converted.size());
}

bool IsTerminal(Stream stream) {
  HANDLE handle = GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

#else

bool WriteUtf8(Stream stream, const std::string &text) {
  std::FILE *file = stream == Stream::Out ? stdout : stderr;
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fflush(file) == 0 && written) return true;
  g_lastFailure = ErrnoReason(errno != 0 ? errno : EIO);
  // A stream in error refuses every later write; the message on standard error must pass.
  std::clearerr(file);
  return false;
}

bool WriteInConsoleCodePage(Stream stream, const std::string &text) { return WriteUtf8(stream, text); }

bool IsTerminal(Stream stream) { return isatty(stream == Stream::Out ? 1 : 2) == 1; }

#endif

}  // namespace quorvel::probe
