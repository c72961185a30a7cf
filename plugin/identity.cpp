// identity.cpp - interface version, author credit and description.
//
// Compiled once per deliverable: QUORVEL_PRICE_NUMERIC selects the description of
// Quorvel_PriceNumeric. The Japanese text is written as its code-page-932 bytes so that
// the encoding of this file cannot change what the host receives.
#include "export.h"
#include "export_guard.h"

#include <string_view>

#include "copy_out_result.h"

#ifndef QUORVEL_PRICE_NUMERIC
#error "QUORVEL_PRICE_NUMERIC must be 0 (Quorvel) or 1 (Quorvel_PriceNumeric)"
#endif

namespace {

constexpr std::string_view kAuthor = "qorin - quorvel.example.org";

// "Harnet氏のTrevassa日本語のリネームデータを拝借します。" in code page 932.
#define QUORVEL_DESCRIPTION                                                            \
  "Harnet\x8E\x81\x82\xCC"                                                             \
  "Trevassa\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x8A\x83\x6C\x81\x5B\x83\x80\x83\x66" \
  "\x81\x5B\x83\x5E\x82\xF0\x94\x71\x8E\xD8\x82\xB5\x82\xDC\x82\xB7\x81\x42"

#if QUORVEL_PRICE_NUMERIC
// The suffix "(価格数値化)" tells the user which price column this library fills.
constexpr std::string_view kDescription =
    QUORVEL_DESCRIPTION "\x28\x89\xBF\x8A\x69\x90\x94\x92\x6C\x89\xBB\x29";
static_assert(kDescription.size() == 66);
#else
constexpr std::string_view kDescription = QUORVEL_DESCRIPTION;
static_assert(kDescription.size() == 54);
#endif

}  // namespace

QUORVEL_EXPORT GetPluginVersion(void) { return QUORVEL_INTERFACE_VERSION; }

QUORVEL_EXPORT GetPluginAuthor(char **out, int32_t outSize) {
  return quorvel::CopyOutResult(kAuthor, out, outSize);
}

QUORVEL_EXPORT GetPluginInfo(char **out, int32_t outSize) {
  return quorvel::CopyOutResult(kDescription, out, outSize);
}
