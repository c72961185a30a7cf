// options.h - the probe's command line, parsed into what a run needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/diagnostic_format.h"
#include "messages/message.h"

namespace quorvel::probe {

enum class Format { Table, Csv, Json };

struct Options {
  std::string listPath;
  std::optional<std::string> crc;  // one entry only (without a 0x prefix); otherwise every key element's text
  int32_t crcKind = 0;
  std::string pluginPath;          // empty: the plain library beside the probe
  Format format = Format::Table;
  bool check = false;
  bool bom = false;                // --csv for spreadsheets: a byte-order mark, no formulas
  std::string diffPluginPath;      // non-empty: compare with this library, cell by cell
  bool lint = false;               // judge the list itself; no plug-in
  bool lintFailOnErrorsOnly = false;  // --fail-on error: exit status 1 for errors only
  std::vector<std::string> lintIgnore;  // --ignore CODE: codes left out of the whole run
  // --format (or --json, --csv with --lint or --fix): how the diagnostics are printed.
  DiagnosticFormat diagnosticFormat = DiagnosticFormat::kGcc;
  bool fix = false;                     // --fix: write the list corrected
  bool report = false;                  // --report: one HTML page of the list
  bool lsp = false;                     // --lsp: a language server on standard input and output
  std::string outputPath;               // --output: where --fix or --report writes ("-": standard output)
  std::optional<Language> language;     // --lang; otherwise the user's language
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: the arguments were refused, and why
};

// Never throws. --help wins over every other argument, errors included. Errors are in the
// language of this run: set it from LanguageOption first.
ParseResult ParseOptions(const std::vector<std::string> &args);

// The language a valid --lang among the arguments names (the last one, before any "--"),
// found before anything else is parsed so that every error comes in that language.
std::optional<Language> LanguageOption(const std::vector<std::string> &args);

// The text --help prints, in the language of this run, the list doctor's checks last.
std::string UsageText();

}  // namespace quorvel::probe
