// options.cpp - command-line parsing for the probe.
#include "options.h"

#include <cerrno>
#include <cstdlib>

namespace quorvel::probe {
namespace {

// A whole decimal integer that fits in 32 bits, with an optional sign.
std::optional<int32_t> ParseInt32(const std::string &text) {
  // Empty text has no digits to parse at all.
  if (text.empty()) return std::nullopt;
  // errno is reset so that a later ERANGE can only come from this strtoll call.
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Rejects trailing characters such as "12x", and text with no digits such as "-".
  if (errno != 0 || *end != '\0' || end == text.c_str()) return std::nullopt;
  // strtoll would skip a leading space or tab; this rejects " 5" and "\t5".
  if (text[0] == ' ' || text[0] == '\t') return std::nullopt;
  // Values in range for long long but not for 32 bits are rejected. For example, "2147483648"
  // fails here.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

std::string UsageText() {
  return
      "Usage: quorvel-probe [OPTIONS] LIST\n"
      "\n"
      "Loads a Quorvel plug-in and fills the eight catalog columns from the game list LIST\n"
      "the way a host does: for every entry (every ROMCRC element's text in the file) or\n"
      "for one CRC, it calls GetTitle, GetMaker, GetGenre, GetPrice, GetSaleDate and\n"
      "GetCountry (a size query with outSize 0, then a fetch into a buffer of that size)\n"
      "and GetImgNum and GetYear (the number they return).\n"
      "\n"
      "Options:\n"
      "  --crc CRC         show only this CRC, passed to the plug-in as given\n"
      "  --crc-kind N      the CRC width selector passed with it (default 0: 8 digits;\n"
      "                    1: 4 digits; any other number: no padding)\n"
      "  --plugin PATH     the library to load (default: the plain Quorvel library next\n"
      "                    to this program; libQuorvel.so natively, Quorvel.dll on Windows)\n"
      "  --csv             comma-separated values with a header line, for machines\n"
      "  --json            one JSON document, for machines\n"
      "  --check           list only the entries with a failing column; exit status 1\n"
      "                    if there is any\n"
      "  --help            show this text\n"
      "\n"
      "Text is shown as UTF-8: the plug-in answers in code page 932, and every byte that\n"
      "does not form a code-page-932 character (a lead byte cut off at the end of a value)\n"
      "shows as U+FFFD. A failing column shows the name of its result code: KeyNotFound\n"
      "(-512), FieldNotFound (-513), NoValue (-768), BadValue (-769).\n"
      "\n"
      "The table ends with a summary line: the entries, the calls made into the plug-in\n"
      "and the time the whole fill took. With --csv it goes to standard error; with\n"
      "--json it is part of the document.\n"
      "\n"
      "Exit status: 0 done; 1 --check found failing columns; 2 bad arguments;\n"
      "3 the list could not be read or the plug-in could not be loaded.\n";
}

ParseResult ParseOptions(const std::vector<std::string> &args) {
  ParseResult result;
  Options &options = result.options;
  for (const auto &arg : args) {
    // This first pass finds --help anywhere in the arguments, even after "--" or where a value
    // belongs, as in "--crc --help", and it returns before any other check.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return result;
    }
  }
  // Only the first error is kept; later failures leave it unchanged.
  auto fail = [&result](std::string message) {
    if (result.error.empty()) result.error = std::move(message);
  };
  bool csv = false, json = false, endOfOptions = false;
  std::vector<std::string> positional;
  // The loop stops at the first recorded error.
  for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    const std::string &arg = args[i];
    // A lone "-", any argument not starting with '-', and everything after "--" count as
    // positional.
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
    // Only "--" options are split at the first '='. "-x=1" keeps its whole text as the name and is
    // rejected as unknown. "--crc=" gives an empty CRC.
    if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    // An inline value is used if there is one; otherwise the next argument is consumed even if it
    // looks like an option. For example, "--crc --csv" sets the CRC to "--csv".
    auto takeValue = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 >= args.size()) {
        fail("option " + name + " needs a value");
        return std::nullopt;
      }
      return args[++i];
    };
    const bool takesValue = name == "--crc" || name == "--crc-kind" || name == "--plugin";
    // For example, "--csv=1" is rejected here.
    if (!takesValue && inlineValue) {
      fail("option " + name + " takes no value");
    } else if (name == "--crc") {
      // A repeated --crc, --crc-kind or --plugin overwrites the earlier value, so the last one
      // wins.
      if (auto value = takeValue()) options.crc = *value;
    } else if (name == "--crc-kind") {
      if (auto value = takeValue()) {
        if (auto number = ParseInt32(*value)) options.crcKind = *number;
        else fail("--crc-kind needs a whole number, not \"" + *value + "\"");
      }
    } else if (name == "--plugin") {
      if (auto value = takeValue()) {
        if (value->empty()) fail("--plugin needs a path");
        else options.pluginPath = *value;
      }
    } else if (name == "--csv") {
      csv = true;
    } else if (name == "--json") {
      json = true;
    } else if (name == "--check") {
      options.check = true;
    } else {
      fail("unknown option " + name);
    }
  }
  if (!result.error.empty()) return result;
  // The comma operator records the error, then returns the result.
  if (csv && json) return fail("--csv and --json cannot be used together"), result;
  // With neither flag set, the format is the table.
  options.format = csv ? Format::Csv : json ? Format::Json : Format::Table;
  if (positional.empty()) return fail("no list file given"), result;
  // For example, "a b" is rejected with an error that names "b".
  if (positional.size() > 1) return fail("one list file only, got \"" + positional[1] + "\" too"), result;
  options.listPath = positional[0];
  return result;
}

}  // namespace quorvel::probe
