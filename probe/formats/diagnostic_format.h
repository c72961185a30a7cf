// diagnostic_format.h - the ways the list doctor's diagnostics can be printed (--format).
//
// One engine names the mistakes; these only present them: for a person and a compiler-
// minded editor (gcc), for the tag jump of Windows editors (msvc), for scripts (json,
// csv), for code scanning (sarif) and for the annotations of a CI run (github).
#pragma once

#include <optional>
#include <string_view>

namespace quorvel::probe {

enum class DiagnosticFormat { kGcc, kMsvc, kJson, kCsv, kSarif, kGithub };

// The format --format NAME names (names as --help lists them); nothing for another name.
std::optional<DiagnosticFormat> DiagnosticFormatNamed(std::string_view name);
std::string_view NameOf(DiagnosticFormat format);

// Whether the format is one document (JSON, CSV, SARIF): nothing else may share its
// stream, so the lines meant for a person are left out of it.
bool IsDocument(DiagnosticFormat format);

}  // namespace quorvel::probe
