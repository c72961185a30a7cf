// char_class_win32.cpp - the release-number test with the run time and USER32.
//
// The plug-in sets no locale of its own: mbstowcs runs under whatever the host
// process's C run time has, which inside a host is the "C" locale.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "char_class.h"

namespace quorvel::platform {

bool StartsWithLetterOrDigit(const char *text) {
  std::vector<wchar_t> wide(512, L'\0');  // 1024 bytes, told that it holds 40
  const size_t converted = std::mbstowcs(wide.data(), text, 40);
  const wchar_t first = converted == static_cast<size_t>(-1) ? L'\0' : wide[0];
  return IsCharAlphaNumericW(first) != 0;
}

}  // namespace quorvel::platform
