// diagnostic_format.cpp - the names of the formats.
#include "formats/diagnostic_format.h"

namespace quorvel::probe {
namespace {

struct Named {
  std::string_view name;
  DiagnosticFormat format;
};
constexpr Named kFormats[] = {
    {"gcc", DiagnosticFormat::kGcc},     {"msvc", DiagnosticFormat::kMsvc},   {"json", DiagnosticFormat::kJson},
    {"csv", DiagnosticFormat::kCsv},     {"sarif", DiagnosticFormat::kSarif}, {"github", DiagnosticFormat::kGithub},
};

}  // namespace

std::optional<DiagnosticFormat> DiagnosticFormatNamed(std::string_view name) {
  for (const Named &named : kFormats) {
    if (named.name == name) return named.format;
  }
  return std::nullopt;
}

std::string_view NameOf(DiagnosticFormat format) {
  for (const Named &named : kFormats) {
    if (named.format == format) return named.name;
  }
  return "gcc";
}

bool IsDocument(DiagnosticFormat format) {
  return format == DiagnosticFormat::kJson || format == DiagnosticFormat::kCsv || format == DiagnosticFormat::kSarif;
}

}  // namespace quorvel::probe
