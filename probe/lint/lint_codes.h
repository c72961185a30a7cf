// lint_codes.h - every kind of diagnostic: its stable code, its severity and what --help
// says of it. Codes never change once published: lists silence them by name.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "messages/message.h"

namespace quorvel::probe::lint {

enum class Check : size_t {
  kEmptyList, kUtf16, kNoEntries, kNulByte,
  kEncodingMismatch, kEncodingStray, kCp932Missing, kCp932Approximated,
  kMarkerInexact, kKeyBeforeMarker, kKeyMissing, kKeyUnclosed, kKeyEmpty, kKeySpace, kKeyNotHex,
  kKeyTooLong, kKeySecond, kCrcDuplicate, kCrcShadowed, kEntryInComment,
  kElementMissing, kElementUnclosed, kElementAttributes, kElementSelfClosing, kElementRepeated,
  kValueCdata, kValueWhitespace, kEntityUnknown, kEntityDouble, kPriceNotNumeric,
  kDateForm, kDateImpossible, kCountryCode, kCountryTrailing, kYearRange, kYearTrailing,
  kReleaseNumberStart, kIgnoreUnknown,
  kKeyNoOpening,
  kEntryNested, kElementMisspelt, kValueComment, kValuesSwapped,
  kCount
};

struct CheckInfo {
  const char *code;  // printed at the end of the line: [code]
  bool error;        // false: a warning
  Message help;      // one line for --help and the README
};

const CheckInfo &InfoOf(Check check);
// Whether the check's diagnostics may carry a fix-it (--fix corrects them where it does):
// the README's table of what --fix corrects is held to this.
bool CarriesFixIt(Check check);
std::optional<Check> CheckNamed(std::string_view code);

}  // namespace quorvel::probe::lint
