// options.cpp - command-line parsing for the probe.
#include "options.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>

#include "lint/lint_command.h"
#include "messages/fix_messages.h"
#include "messages/host_messages.h"
#include "messages/report_messages.h"
#include "messages/lsp_messages.h"
#include "text/cp932_to_utf8.h"
#include "text/terminal_text.h"

namespace quorvel::probe {
namespace {

// A whole decimal integer that fits in 32 bits, with an optional sign.
std::optional<int32_t> ParseInt32(const std::string &text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || end == text.c_str()) return std::nullopt;
  if (text[0] == ' ' || text[0] == '\t') return std::nullopt;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

bool TakesValue(const std::string &name) {
  return name == "--crc" || name == "--crc-kind" || name == "--plugin" || name == "--diff" ||
         name == "--fail-on" || name == "--ignore" || name == "--lang" || name == "--output" ||
         name == "--format";
}

}  // namespace

std::string UsageText() { return Say(msg::kUsage) + LintChecksHelp(); }

std::optional<Language> LanguageOption(const std::vector<std::string> &args) {
  std::optional<Language> language;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (arg == "--") break;
    if (arg.rfind("--lang=", 0) == 0) {
      if (auto named = LanguageNamed(arg.substr(7))) language = named;
    } else if (arg.rfind("--", 0) == 0 && TakesValue(arg) && i + 1 < args.size()) {
      if (arg == "--lang") {
        if (auto named = LanguageNamed(args[i + 1])) language = named;
      }
      ++i;  // a value, whatever it looks like
    }
  }
  return language;
}

ParseResult ParseOptions(const std::vector<std::string> &args) {
  ParseResult result;
  Options &options = result.options;
  for (const auto &arg : args) {
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return result;
    }
  }
  auto fail = [&result](std::string message) {
    if (result.error.empty()) result.error = std::move(message);
  };
  bool csv = false, json = false, endOfOptions = false;
  std::optional<DiagnosticFormat> format;  // --format, as given
  std::string formatName;
  std::string lintOnly;  // the first option that only --lint takes
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    const std::string &arg = args[i];
    if (endOfOptions || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      endOfOptions = true;
      continue;
    }
    // --name=value is the same as --name value.
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    auto takeValue = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 >= args.size()) {
        fail(Say(msg::kOptionNeedsValue, {name}));
        return std::nullopt;
      }
      return args[++i];
    };
    if (!TakesValue(name) && inlineValue) {
      fail(Say(msg::kOptionTakesNoValue, {TerminalText(name)}));
    } else if (name == "--crc") {
      if (auto value = takeValue()) {
        // Hosts and people write CRCs with a 0x prefix; the list never does.
        const bool prefixed = value->size() >= 2 && (*value)[0] == '0' && ((*value)[1] | 0x20) == 'x';
        options.crc = prefixed ? value->substr(2) : *value;
      }
    } else if (name == "--crc-kind") {
      if (auto value = takeValue()) {
        if (auto number = ParseInt32(*value)) options.crcKind = *number;
        else fail(Say(msg::kCrcKindNotNumber, {TerminalText(*value)}));
      }
    } else if (name == "--plugin") {
      if (auto value = takeValue()) {
        if (value->empty()) fail(Say(msg::kOptionNeedsPath, {name}));
        else options.pluginPath = *value;
      }
    } else if (name == "--diff") {
      if (auto value = takeValue()) {
        if (value->empty()) fail(Say(msg::kOptionNeedsPath, {name}));
        else options.diffPluginPath = *value;
      }
    } else if (name == "--lint") {
      options.lint = true;
    } else if (name == "--fix") {
      options.fix = true;
    } else if (name == "--report") {
      options.report = true;
    } else if (name == "--lsp") {
      options.lsp = true;
    } else if (name == "--output") {
      if (auto value = takeValue()) {
        if (value->empty()) fail(Say(msg::kOptionNeedsPath, {name}));
        else options.outputPath = *value;
      }
    } else if (name == "--fail-on") {
      lintOnly = lintOnly.empty() ? name : lintOnly;
      if (auto value = takeValue()) {
        if (*value == "error") options.lintFailOnErrorsOnly = true;
        else if (*value == "warning") options.lintFailOnErrorsOnly = false;
        else fail(Say(msg::kFailOnValue, {TerminalText(*value)}));
      }
    } else if (name == "--ignore") {
      lintOnly = lintOnly.empty() ? name : lintOnly;
      // A comma-separated list or the option repeated: both add up.
      if (auto value = takeValue()) {
        size_t begin = 0;
        while (begin <= value->size()) {
          const size_t comma = std::min(value->find(',', begin), value->size());
          if (comma > begin) options.lintIgnore.push_back(value->substr(begin, comma - begin));
          begin = comma + 1;
        }
      }
    } else if (name == "--lang") {
      if (auto value = takeValue()) {
        if (auto language = LanguageNamed(*value)) options.language = language;
        else fail(Say(msg::kLangValue, {TerminalText(*value)}));
      }
    } else if (name == "--format") {
      if (auto value = takeValue()) {
        format = DiagnosticFormatNamed(*value);
        formatName = *value;
        if (!format) fail(Say(msg::kFormatValue, {TerminalText(*value)}));
      }
    } else if (name == "--bom") {
      options.bom = true;
    } else if (name == "--csv") {
      csv = true;
    } else if (name == "--json") {
      json = true;
    } else if (name == "--check") {
      options.check = true;
    } else {
      fail(Say(msg::kUnknownOption, {TerminalText(name)}));
    }
  }
  if (!result.error.empty()) return result;
  if (options.lsp) {
    // The editor sends the lists; what the server shows is the doctor's and the table's.
    std::string other;
    if (options.lint) other = "--lint";
    else if (options.fix) other = "--fix";
    else if (options.crc) other = "--crc";
    else if (options.crcKind != 0) other = "--crc-kind";
    else if (csv || json) other = csv ? "--csv" : "--json";
    else if (options.check) other = "--check";
    else if (options.bom) other = "--bom";
    else if (!options.diffPluginPath.empty()) other = "--diff";
    else if (!options.outputPath.empty()) other = "--output";
    else if (!lintOnly.empty()) other = lintOnly;
    else if (!positional.empty()) other = "LIST (" + TerminalText(positional[0]) + ")";
    if (!other.empty()) return fail(Say(msg::lsp::kTakesNo, {other})), result;
    return result;
  }
  if (csv && json) return fail(Say(msg::kCsvAndJson)), result;
  if (!options.fix && !options.report && !options.outputPath.empty()) return fail(Say(msg::fix::kOutputGoesWithFix)), result;
  // Given at all, even with the value that is also the default: without --lint or --fix
  // (whose closing verdict they shape) it would silently do nothing.
  if (!options.lint && !options.fix && !lintOnly.empty()) {
    return fail(Say(msg::kGoesWithLint, {lintOnly})), result;
  }
  // --json and --csv are the names of two formats, for the table and the doctor alike.
  const std::optional<DiagnosticFormat> alias =
      csv ? std::optional(DiagnosticFormat::kCsv) : json ? std::optional(DiagnosticFormat::kJson) : std::nullopt;
  if (format && alias && *format != *alias) {
    return fail(Say(msg::kFormatAndAlias, {"--format " + formatName, csv ? "--csv" : "--json"})), result;
  }
  if (options.lint || options.fix) {
    std::string other;
    if (options.lint && options.fix) other = "--lint";
    if (options.report) other = "--report";
    if (options.crc) other = "--crc";
    else if (options.crcKind != 0) other = "--crc-kind";
    else if (!options.pluginPath.empty()) other = "--plugin";
    else if (options.check) other = "--check";
    else if (options.bom) other = "--bom";
    else if (!options.diffPluginPath.empty()) other = "--diff";
    if (!other.empty()) return fail(Say(options.fix ? msg::fix::kTakesNo : msg::kLintTakesNo, {other})), result;
    options.diagnosticFormat = format ? *format : alias ? *alias : DiagnosticFormat::kGcc;
  } else if (format) {
    // The table has two machine formats; the others name diagnostics, which only the
    // doctor prints.
    if (*format == DiagnosticFormat::kCsv) csv = true;
    else if (*format == DiagnosticFormat::kJson) json = true;
    else return fail(Say(msg::kFormatGoesWithLint, {TerminalText(formatName)})), result;
  }
  if (options.report) {
    // The page holds the doctor's findings and the host's table, each as it stands.
    std::string other;
    if (options.lint || options.fix) other = options.lint ? "--lint" : "--fix";
    else if (options.crc) other = "--crc";
    else if (options.crcKind != 0) other = "--crc-kind";
    else if (csv || json) other = csv ? "--csv" : "--json";
    else if (options.check) other = "--check";
    else if (options.bom) other = "--bom";
    else if (!options.diffPluginPath.empty()) other = "--diff";
    if (!other.empty()) return fail(Say(msg::report::kTakesNo, {other})), result;
  }
  if (options.bom && !csv) return fail(Say(msg::kBomGoesWithCsv)), result;
  if (!options.diffPluginPath.empty() && (json || options.check)) {
    return fail(Say(msg::kDiffNotWith, {json ? "--json" : "--check"})), result;
  }
  if (!options.lint && !options.fix) options.format = csv ? Format::Csv : json ? Format::Json : Format::Table;
  if (positional.empty()) return fail(Say(msg::kNoListGiven)), result;
  if (positional.size() > 1) return fail(Say(msg::kOneListOnly, {TerminalText(positional[1])})), result;
  options.listPath = positional[0];
  if (options.fix && options.outputPath.empty()) return fail(Say(msg::fix::kNeedsOutput)), result;
  if (options.report && options.outputPath.empty()) return fail(Say(msg::report::kNeedsOutput)), result;
  return result;
}

}  // namespace quorvel::probe
