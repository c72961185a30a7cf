// codepage_win32.cpp - the conversion as the host's own Windows does it.
//
// The two-call sequence with the buffer sizes the list rules give: ask for the size,
// convert into a zero-filled buffer with room to spare, keep the text up to its NUL.
// Those sizes grow with the value and are computed so that they cannot wrap in a 32-bit
// process: a value too large for them throws std::bad_alloc, which the export answers
// with NoValue.
#include <windows.h>

#include <vector>

#include "buffer_size.h"
#include "codepage.h"

namespace quorvel::platform {

std::string Utf8ToAnsi(std::string_view value) {
  const std::string source(value);  // the Windows calls want a NUL-terminated string
  const int wideUnits = MultiByteToWideChar(65001, 0, source.c_str(), -1, nullptr, 0);
  const size_t wideBytes = WideBufferBytes(static_cast<size_t>(wideUnits));
  std::vector<wchar_t> wide(wideBytes / sizeof(wchar_t) + 1);
  if (wideUnits > 0) MultiByteToWideChar(65001, 0, source.c_str(), -1, wide.data(), wideUnits);
  const int ansiBytes =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  std::vector<char> ansi(AnsiBufferBytes(static_cast<size_t>(ansiBytes)));
  if (ansiBytes > 0)
    WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, ansi.data(), ansiBytes, nullptr, nullptr);
  return std::string(ansi.data());
}

}  // namespace quorvel::platform
