// native.cpp - the platform functions where there is no Windows: our own tables.
#include "char_class.h"
#include "codepage.h"

namespace quorvel::platform {

std::string Utf8ToAnsi(std::string_view value) { return Utf8ToCp932Portable(value); }

bool StartsWithLetterOrDigit(const char *text) { return StartsWithLetterOrDigitPortable(text); }

}  // namespace quorvel::platform
