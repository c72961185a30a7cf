// main.cpp - quorvel-probe: a host stand-in that shows what a plug-in makes of a game list.
#include <exception>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "host/exit_status.h"
#include "host/fill_command.h"
#include "host/host_fill.h"
#include "host/list_scan.h"
#include "host/plugin_loader.h"
#include "fix/fix_command.h"
#include "lint/lint_command.h"
#include "lsp/language_server.h"
#include "messages/host_messages.h"
#include "options.h"
#include "report/report_command.h"
#include "text/cp932_to_utf8.h"
#include "text/file_names.h"
#include "text/terminal_text.h"
#include "text/utf8_output.h"

namespace quorvel::probe {
namespace {

// `message` is UTF-8 already: arguments are UTF-8 from the start (on Windows taken in
// UTF-16), and whatever else the system handed over went through SystemTextToUtf8 where
// the message was made.
int Fail(int status, const std::string &message) {
  WriteUtf8(Stream::Err, "quorvel-probe: " + message + "\n");
  return status;
}

bool HoldsNoEntry(const Row &row) {
  for (const Cell &cell : row.cells) {
    if (cell.result != QUORVEL_KEY_NOT_FOUND) return false;
  }
  return true;
}

#if defined(_WIN32)
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
#endif

// The plug-in converts a UTF-8 list's values to the ANSI code page, and the host shows
// them in it: anything but 932 spoils the Japanese columns, in a host as in this table.
void WarnOfCodePage() {
#if defined(_WIN32)
  const UINT codePage = GetACP();
  if (codePage != 932) Fail(0, Say(msg::kCodePageNot932, {std::to_string(codePage)}));
#endif
}

int Run(const std::vector<std::string> &args) {
  if (const auto language = LanguageOption(args)) SetLanguage(*language);
  ParseResult parsed = ParseOptions(args);
  if (parsed.options.help) {
    return WriteUtf8(Stream::Out, UsageText()) ? kExitDone : OutputFailed();
  }
  if (!parsed.error.empty()) {
    Fail(kExitUsage, parsed.error);
    WriteUtf8(Stream::Err, Say(msg::kTryHelp) + "\n");
    return kExitUsage;
  }
#if defined(_WIN32)
  // The CRC goes to the plug-in as a host would send it: in the ANSI code page.
  if (parsed.options.crc) parsed.options.crc = Utf8ToAnsi(*parsed.options.crc);
#endif
  const Options &options = parsed.options;

  if (options.lsp) return lsp::RunLanguageServer(options.pluginPath);
  if (options.lint) return RunLint(options);
  if (options.fix) return RunFix(options);
  if (options.report) return RunReport(options);

  const std::string listName = TerminalText(options.listPath);
  std::string list, error;
  ListFileFacts facts;
  if (!ReadListFile(options.listPath, &list, &error, &facts)) return Fail(kExitUnavailable, error);
  if (facts.cutAtNul) Fail(0, Say(msg::kNulInList, {listName, std::to_string(facts.nulOffset)}));

  Entries entries;
  if (options.crc) {
    entries.crcs = {*options.crc};
    entries.keyOffsets = {0};
  } else {
    entries.crcs = FindKeyTexts(list, &entries.keyOffsets);
    if (entries.crcs.empty()) {
      const std::string why = Say(msg::kNoEntry, {listName});
      // Checking nothing is no success; a table of nothing is still a table.
      if (options.check) return Fail(kExitFound, why);
      Fail(kExitDone, why);
    }
  }

  WarnOfCodePage();
  LoadedPlugin plugin, other;
  const std::string pluginPath =
      options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath;
  if (!LoadPlugin(pluginPath, &plugin, &error)) return Fail(kExitUnavailable, error);
  const bool diff = !options.diffPluginPath.empty();
  if (diff && !LoadPlugin(options.diffPluginPath, &other, &error)) return Fail(kExitUnavailable, error);

  if (options.crc) {
    size_t calls = 0;
    if (HoldsNoEntry(FillRow(plugin, list.c_str(), *options.crc, options.crcKind, &calls))) {
      return Fail(kExitFound, Say(msg::kCrcNotFound, {listName, EscapeControls(SystemTextToUtf8(*options.crc)),
                                                      std::to_string(options.crcKind)}));
    }
  }
  return diff ? RunDiff(options, plugin, other, list, entries)
              : RunFill(options, plugin, list, entries);
}

#if defined(_WIN32)
// Whether the probe runs in a console window of its own: started from Explorer (a list
// dropped on the .exe, or a double click), which closes that window the moment the probe
// ends. In cmd.exe or PowerShell the console is shared (two processes or more); in a pipe
// or a file the output is no console. Wine's console in a terminal is the probe's own as
// well, but the terminal stays open.
bool OwnsItsConsole() {
  DWORD processes[2];
  DWORD mode;
  return GetConsoleProcessList(processes, 2) == 1 &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
         GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) && !UnderWine();
}

bool IsExistingFile(const std::string &path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Keeps the window open until a key is pressed, so that the table can be read.
void WaitForKey() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return;
  WriteUtf8(Stream::Err, "\n" + Say(msg::kPressAnyKey) + "\n");
  FlushConsoleInputBuffer(input);
  INPUT_RECORD record;
  DWORD read = 0;
  while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
  }
}
#endif

}  // namespace
}  // namespace quorvel::probe

#if defined(_WIN32)
// The command line in UTF-16 (linked with -municode), so that no name is lost to the
// ANSI code page.
int wmain(int argc, wchar_t **argv) {
  using namespace quorvel::probe;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));
#else
int main(int argc, char **argv) {
  using namespace quorvel::probe;
  const std::vector<std::string> args(argv + 1, argv + argc);
#endif
  SetLanguage(LanguageFromEnvironment());
  int status;
#if defined(_WIN32)
  bool wait = OwnsItsConsole();
#endif
  try {
#if defined(_WIN32)
    // A list dropped on the .exe: Explorer starts it with the file's path alone. The
    // report opens in the browser and the console closes by itself.
    if (wait && args.size() == 1 && IsExistingFile(args[0])) {
      status = RunDroppedReport(args[0], &wait);
    } else {
      status = Run(args);
    }
#else
    status = Run(args);
#endif
  } catch (const std::exception &e) {
    status = Fail(kExitUnavailable, Say(msg::kStopped, {EscapeControls(SystemTextToUtf8(e.what()))}));
  }
#if defined(_WIN32)
  if (wait) WaitForKey();
#endif
  return status;
}
