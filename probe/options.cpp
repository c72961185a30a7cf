// options.cpp - command-line parsing for the probe.
#include "options.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>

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

}  // namespace

std::string UsageText() {
  return
      "Usage: quorvel-probe [OPTIONS] LIST\n"
      "       quorvel-probe --lint LIST\n"
      "\n"
      "Loads a Quorvel plug-in and fills the eight catalog columns from the game list LIST\n"
      "the way a host does: for every entry (every ROMCRC element's text in the file) or\n"
      "for one CRC, it calls GetTitle, GetMaker, GetGenre, GetPrice, GetSaleDate and\n"
      "GetCountry (a size query with outSize 0, then a fetch into a buffer of that size)\n"
      "and GetImgNum and GetYear (the number they return).\n"
      "\n"
      "Options:\n"
      "  --crc CRC         show only this CRC, passed to the plug-in as given (a 0x or\n"
      "                    0X prefix is dropped); exit status 1 if no entry holds it\n"
      "  --crc-kind N      the CRC width selector passed with it (default 0: 8 digits;\n"
      "                    1: 4 digits; any other number: no padding)\n"
      "  --plugin PATH     the library to load (default: the plain Quorvel library next\n"
      "                    to this program; libQuorvel.so natively, Quorvel.dll on Windows)\n"
      "  --csv             comma-separated values with a header line, for machines\n"
      "  --bom             with --csv, for spreadsheet programs: a UTF-8 byte-order mark\n"
      "                    first; a text cell that starts with =, +, -, @, a tab or a\n"
      "                    carriage return gets a leading ' so that it is never run as a\n"
      "                    formula; a failing cell stays empty (so ImgNum and Year hold\n"
      "                    numbers only) and a last column, Failures, names each failing\n"
      "                    column and its result code (\"Year BadValue\")\n"
      "  --json            one JSON document, for machines\n"
      "  --check           list only the entries with a failing column; exit status 1\n"
      "                    if there is any, or if the list holds no entry at all\n"
      "  --diff OTHER      load the library OTHER as well and print only the cells in\n"
      "                    which the two differ (table or --csv); exit status 1 if any\n"
      "  --lint            judge the list itself, without a plug-in: read it by the\n"
      "                    plug-in's byte rules in one pass and print each problem as\n"
      "                    LIST:LINE: error|warning: CRC: message (CRC \"-\" where no\n"
      "                    entry is concerned), then a summary line on standard error\n"
      "  --help            show this text\n"
      "\n"
      "Text is shown as UTF-8: the plug-in answers in code page 932, and every byte that\n"
      "does not form a code-page-932 character (a lead byte cut off at the end of a value)\n"
      "shows as U+FFFD. A failing column shows the name of its result code: KeyNotFound\n"
      "(-512), FieldNotFound (-513), NoValue (-768), BadValue (-769).\n"
      "\n"
      "The table ends with a summary line: the entries, the calls made into the plug-in\n"
      "and the time the whole fill took. With --csv it goes to standard error; with\n"
      "--json it is part of the document. Rows are printed as they are filled (the table\n"
      "after its first rows have set the column widths); when standard error is a\n"
      "terminal it shows the progress and an estimate of the time left.\n"
      "\n"
      "--lint names: a list that is empty, binary, UTF-16 or has no <GAME> entry; UTF-8\n"
      "text without a declaration naming UTF-8 (its values are then judged as the UTF-8\n"
      "they are); bytes that are not UTF-8 in a list that declares it; characters code\n"
      "page 932 lacks; an entry marker other than <GAME>; a ROMCRC with white space or\n"
      "other than hex digits, or one an earlier entry holds; a missing, unclosed, doubled\n"
      "or attributed column element; a sale date other than YYYY\xE5\xB9\xB4[M\xE6\x9C\x88[D\xE6\x97\xA5]]; a country that is\n"
      "empty, not a number or outside 0-25; a year outside 1850-2060; a release number\n"
      "that starts with neither a letter nor a digit; an & that starts none of the five\n"
      "entities. An empty sale date, release number or year is not reported: the host\n"
      "shows an empty cell, as the list says.\n"
      "\n"
      "Exit status: 0 done (--lint: nothing found); 1 --check found failing columns,\n"
      "--crc found no entry, --diff found differences, or --lint found problems;\n"
      "2 bad arguments; 3 the list could not be read or the plug-in could not be loaded.\n";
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
        fail("option " + name + " needs a value");
        return std::nullopt;
      }
      return args[++i];
    };
    const bool takesValue =
        name == "--crc" || name == "--crc-kind" || name == "--plugin" || name == "--diff" ||
                            name == "--fail-on" || name == "--ignore";
    if (!takesValue && inlineValue) {
      fail("option " + name + " takes no value");
    } else if (name == "--crc") {
      if (auto value = takeValue()) {
        // Hosts and people write CRCs with a 0x prefix; the list never does.
        const bool prefixed = value->size() >= 2 && (*value)[0] == '0' && ((*value)[1] | 0x20) == 'x';
        options.crc = prefixed ? value->substr(2) : *value;
      }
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
    } else if (name == "--diff") {
      if (auto value = takeValue()) {
        if (value->empty()) fail("--diff needs a path");
        else options.diffPluginPath = *value;
      }
    } else if (name == "--lint") {
      options.lint = true;
    } else if (name == "--fail-on") {
      if (auto value = takeValue()) {
        if (*value == "error") options.lintFailOnErrorsOnly = true;
        else if (*value == "warning") options.lintFailOnErrorsOnly = false;
        else fail("--fail-on takes error or warning, not \"" + *value + "\"");
      }
    } else if (name == "--ignore") {
      // A comma-separated list or the option repeated: both add up.
      if (auto value = takeValue()) {
        size_t begin = 0;
        while (begin <= value->size()) {
          const size_t comma = std::min(value->find(',', begin), value->size());
          if (comma > begin) options.lintIgnore.push_back(value->substr(begin, comma - begin));
          begin = comma + 1;
        }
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
      fail("unknown option " + name);
    }
  }
  if (!result.error.empty()) return result;
  if (csv && json) return fail("--csv and --json cannot be used together"), result;
  if (!options.lint && (options.lintFailOnErrorsOnly || !options.lintIgnore.empty())) {
    return fail(std::string(options.lintIgnore.empty() ? "--fail-on" : "--ignore") + " goes with --lint"), result;
  }
  if (options.lint) {
    std::string other;
    if (options.crc) other = "--crc";
    else if (options.crcKind != 0) other = "--crc-kind";
    else if (!options.pluginPath.empty()) other = "--plugin";
    else if (csv || json) other = csv ? "--csv" : "--json";
    else if (options.check) other = "--check";
    else if (options.bom) other = "--bom";
    else if (!options.diffPluginPath.empty()) other = "--diff";
    if (!other.empty()) return fail("--lint reads the list alone and takes no " + other), result;
  }
  if (options.bom && !csv) return fail("--bom goes with --csv"), result;
  if (!options.diffPluginPath.empty() && (json || options.check)) {
    return fail(std::string("--diff cannot be used with ") + (json ? "--json" : "--check")), result;
  }
  options.format = csv ? Format::Csv : json ? Format::Json : Format::Table;
  if (positional.empty()) return fail("no list file given"), result;
  if (positional.size() > 1) return fail("one list file only, got \"" + positional[1] + "\" too"), result;
  options.listPath = positional[0];
  return result;
}

}  // namespace quorvel::probe
