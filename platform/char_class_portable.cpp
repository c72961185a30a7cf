// char_class_portable.cpp - the release-number first-character test without Windows.
//
// Inside the host the run time's "C" locale turns each byte into the wide character of
// the same value and never fails, so the Windows answer depends on the first byte alone
// (the generator checks this); a table recorded under Windows gives it. glibc's mbstowcs
// would refuse every byte above 0x7F and so cannot stand in for it.
#include "char_class.h"

namespace quorvel::platform {
namespace {

#include "release_lead_table.inc"

}  // namespace

bool StartsWithLetterOrDigitPortable(const char *text) {
  return text != nullptr && kReleaseLeadIsAlnum[static_cast<unsigned char>(text[0])];
}

}  // namespace quorvel::platform
