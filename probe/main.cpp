// main.cpp - quorvel-probe: a host stand-in that shows what a plug-in makes of a game list.
#include <exception>
#include <string>
#include <vector>

#include "text/cp932_to_utf8.h"
#include "host/fill_command.h"
#include "host/host_fill.h"
#include "lint/lint_command.h"
#include "host/list_scan.h"
#include "options.h"
#include "host/plugin_loader.h"
#include "text/utf8_output.h"

namespace quorvel::probe {
namespace {

constexpr int kExitDone = 0, kExitFound = 1, kExitUsage = 2, kExitUnavailable = 3;

// Messages name paths and arguments as the system gave them: natively mostly UTF-8,
// on Windows in the ANSI code page, which is 932 where the probe is meant to run.
std::string SystemText(const std::string &text) {
#if defined(_WIN32)
  return Cp932ToUtf8(text);
#else
  return SanitizeUtf8(text);
#endif
}

int Fail(int status, const std::string &message) {
  WriteUtf8(Stream::Err, "quorvel-probe: " + SystemText(message) + "\n");
  return status;
}

bool HoldsNoEntry(const Row &row) {
  for (const Cell &cell : row.cells) {
    if (cell.result != QUORVEL_KEY_NOT_FOUND) return false;
  }
  return true;
}

int Run(const std::vector<std::string> &args) {
  const ParseResult parsed = ParseOptions(args);
  if (parsed.options.help) {
    return WriteUtf8(Stream::Out, UsageText()) ? kExitDone : kExitUnavailable;
  }
  if (!parsed.error.empty()) {
    Fail(kExitUsage, parsed.error);
    WriteUtf8(Stream::Err, "Try 'quorvel-probe --help'.\n");
    return kExitUsage;
  }
  const Options &options = parsed.options;

  if (options.lint) return RunLint(options);

  std::string list, error;
  if (!ReadListFile(options.listPath, &list, &error)) return Fail(kExitUnavailable, error);

  Entries entries;
  if (options.crc) {
    entries.crcs = {*options.crc};
    entries.keyOffsets = {0};
  } else {
    entries.crcs = FindKeyTexts(list, &entries.keyOffsets);
    if (entries.crcs.empty()) {
      const std::string why = options.listPath + " holds no entry (no <ROMCRC> element); "
                              "quorvel-probe --lint " + options.listPath + " tells why";
      // Checking nothing is no success; a table of nothing is still a table.
      if (options.check) return Fail(kExitFound, why);
      Fail(kExitDone, why);
    }
  }

  LoadedPlugin plugin, other;
  const std::string pluginPath =
      options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath;
  if (!LoadPlugin(pluginPath, &plugin, &error)) return Fail(kExitUnavailable, error);
  const bool diff = !options.diffPluginPath.empty();
  if (diff && !LoadPlugin(options.diffPluginPath, &other, &error)) return Fail(kExitUnavailable, error);

  if (options.crc) {
    size_t calls = 0;
    if (HoldsNoEntry(FillRow(plugin, list.c_str(), *options.crc, options.crcKind, &calls))) {
      return Fail(kExitFound, "no entry of " + options.listPath + " holds CRC " + *options.crc +
                                  " (crc-kind " + std::to_string(options.crcKind) + ")");
    }
  }
  return diff ? RunDiff(options, plugin, other, list, entries)
              : RunFill(options, plugin, list, entries);
}

}  // namespace
}  // namespace quorvel::probe

int main(int argc, char **argv) {
  try {
    return quorvel::probe::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception &e) {
    return quorvel::probe::Fail(3, std::string("stopped: ") + e.what());
  }
}
