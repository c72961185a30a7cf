// main.cpp - quorvel-probe: a host stand-in that shows what a plug-in makes of a game list.
#include <exception>
#include <string>
#include <vector>

#include "cp932_to_utf8.h"
#include "host_fill.h"
#include "lint_command.h"
#include "list_scan.h"
#include "options.h"
#include "plugin_loader.h"
#include "report.h"
#include "utf8_output.h"

namespace quorvel::probe {
namespace {

// These match the exit statuses listed in UsageText. main's catch uses 3 for the same meaning as
// kExitUnavailable.
constexpr int kExitDone = 0, kExitFailingColumns = 1, kExitUsage = 2, kExitUnavailable = 3;

// Messages name paths and arguments as the system gave them: natively mostly UTF-8,
// on Windows in the ANSI code page, which is 932 where the probe is meant to run.
std::string SystemText(const std::string &text) {
#if defined(_WIN32)
  return Cp932ToUtf8(text);
#else
  return SanitizeUtf8(text);
#endif
}

// Returns the status it is given, so callers can write "return Fail(...)".
int Fail(int status, const std::string &message) {
  WriteUtf8(Stream::Err, "quorvel-probe: " + SystemText(message) + "\n");
  return status;
}

// Makes a size query with outSize 0, then fetches into a buffer of exactly that size. The result
// is cut at the first NUL. A non-positive size or a negative fetch result gives an empty string.
std::string PluginInfo(const LoadedPlugin &plugin) {
  char *none = nullptr;
  const int32_t size = plugin.GetPluginInfo(&none, 0);
  if (size <= 0) return {};
  std::string buffer(static_cast<size_t>(size), '\0');
  char *out = buffer.data();
  if (plugin.GetPluginInfo(&out, size) < 0) return {};
  return buffer.substr(0, buffer.find('\0'));
}

int Run(const std::vector<std::string> &args) {
  const ParseResult parsed = ParseOptions(args);
  // ParseOptions stops at --help before checking anything else, so help wins even when other
  // arguments are invalid.
  if (parsed.options.help) {
    return WriteUtf8(Stream::Out, UsageText()) ? kExitDone : kExitUnavailable;
  }
  if (!parsed.error.empty()) {
    // Fail's return value is discarded here so the hint can follow the message before exit status
    // 2 is returned.
    Fail(kExitUsage, parsed.error);
    WriteUtf8(Stream::Err, "Try 'quorvel-probe --help'.\n");
    return kExitUsage;
  }
  const Options &options = parsed.options;

  if (options.lint) {
    std::string bytes, error;
    // Lint reads the raw file bytes with ReadFileBytes instead of ReadListFile, which stops at the
    // first NUL.
    if (!ReadFileBytes(options.listPath, &bytes, &error)) return Fail(kExitUnavailable, error);
    return RunLint(bytes, SystemText(options.listPath));
  }

  std::string list, error;
  if (!ReadListFile(options.listPath, &list, &error)) return Fail(kExitUnavailable, error);

  LoadedPlugin plugin;
  const std::string pluginPath =
      options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath;
  if (!LoadPlugin(pluginPath, &plugin, &error)) return Fail(kExitUnavailable, error);

  const std::vector<std::string> crcs =
      options.crc ? std::vector<std::string>{*options.crc} : FindKeyTexts(list);

  Report report;
  report.rows = FillColumns(plugin, list, crcs, options.crcKind, &report.stats);
  // Decides whether CRC texts are shown from UTF-8 or from code page 932.
  report.listIsUtf8 = DeclaresUtf8(list);
  report.onlyFailing = options.check;
  report.pluginVersion = plugin.GetPluginVersion();
  report.pluginInfo = PluginInfo(plugin);

  const Rendered rendered = Render(report, options.format);
  // If the table can't be written, exit status 3 is returned. The summary goes to standard error,
  // and only RenderCsv sets a summary.
  if (!WriteUtf8(Stream::Out, rendered.out)) return kExitUnavailable;
  WriteUtf8(Stream::Err, rendered.summary);

  // The check runs after the output is written, so failing rows are still shown before exit status
  // 1 is returned.
  if (options.check) {
    for (const Row &row : report.rows) {
      if (row.Fails()) return kExitFailingColumns;
    }
  }
  return kExitDone;
}

}  // namespace
}  // namespace quorvel::probe

int main(int argc, char **argv) {
  try {
    // Any std::exception that escapes Run becomes exit status 3 with its message.
    return quorvel::probe::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception &e) {
    return quorvel::probe::Fail(3, std::string("stopped: ") + e.what());
  }
}
