// fill_command.cpp - the fill loop: rows out as they are made, progress on a terminal,
// Ctrl-C taken between two entries.
#include "host/fill_command.h"

#include <atomic>
#include <chrono>

#if defined(_WIN32)
#include <windows.h>
#else
#include <csignal>
#endif

#include "host/exit_status.h"
#include "host/fill_progress.h"
#include "host/host_fill.h"
#include "host/list_scan.h"
#include "host/report.h"
#include "messages/host_messages.h"
#include "text/utf8_output.h"

namespace quorvel::probe {
namespace {

// A table holds its first rows to measure them; on a slow list it stops waiting after this.
constexpr double kSettleSeconds = 1.0;

std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

#if defined(_WIN32)
BOOL WINAPI OnConsoleControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  // A second Ctrl-C goes to the default handler, which ends the process at once: the
  // way out should a call into the plug-in ever hang.
  return g_interrupted.exchange(true) ? FALSE : TRUE;
}
#else
void OnInterrupt(int) { g_interrupted.store(true); }
#endif

// While it lives, Ctrl-C (SIGINT; on Windows the console's Ctrl-C and Ctrl-Break) ends the
// fill after the entry in hand instead of the process, so that what was filled is still
// printed and summed up. A second Ctrl-C ends the process as usual.
class InterruptCatcher {
 public:
  InterruptCatcher() {
    g_interrupted.store(false);
#if defined(_WIN32)
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
#else
    // A job a shell started in the background ignores Ctrl-C, and so does the probe then.
    sigaction(SIGINT, nullptr, &previous_);
    if (previous_.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // A write under way is finished, not failed; the second signal meets the default.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
#endif
  }
  ~InterruptCatcher() {
#if defined(_WIN32)
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
#else
    if (previous_.sa_handler != SIG_IGN) sigaction(SIGINT, &previous_, nullptr);
#endif
  }
  InterruptCatcher(const InterruptCatcher &) = delete;
  InterruptCatcher &operator=(const InterruptCatcher &) = delete;

  bool Caught() const { return g_interrupted.load(); }

 private:
#if !defined(_WIN32)
  struct sigaction previous_ = {};
#endif
};

// Fills one row and adds the time the calls took (printing is not the host's cost).
Row TimedRow(const LoadedPlugin &plugin, const std::string &list, const std::string &crc,
             int32_t crcKind, FillStats *stats) {
  const auto start = std::chrono::steady_clock::now();
  Row row = FillRow(plugin, list.c_str(), crc, crcKind, &stats->calls);
  stats->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++stats->entries;
  return row;
}

// After a fill that Ctrl-C stopped, and after its summary.
int Interrupted(size_t done, size_t total) {
  WriteUtf8(Stream::Err, "quorvel-probe: " +
                             Say(msg::kInterrupted, {std::to_string(done), std::to_string(total)}) +
                             "\n");
  return kExitInterrupted;
}

// The rows one after the other, with the progress line, until the last or a Ctrl-C (then
// stats->interrupted): fillOne(index, seconds so far) fills and prints one row and says
// whether its output could be written; false stops the run at once.
template <typename FillOne>
bool FillEntries(const Entries &entries, FillStats *stats, FillOne &&fillOne) {
  const InterruptCatcher interrupt;
  ProgressDisplay progress(entries.keyOffsets);
  for (size_t i = 0; i < entries.crcs.size(); ++i) {
    if (interrupt.Caught()) {
      stats->interrupted = true;
      progress.Stop(i);
      return true;
    }
    if (!fillOne(i, progress.Elapsed())) return false;
    progress.Update(i + 1);
  }
  return true;
}

}  // namespace

int RunFill(const Options &options, const LoadedPlugin &plugin, const std::string &list,
            const Entries &entries) {
  ReportHeader header;
  header.listIsUtf8 = DeclaresUtf8(list);
  header.onlyFailing = options.check;
  header.spreadsheet = options.bom;
  header.pluginVersion = plugin.GetPluginVersion();
  header.pluginInfo = PluginDescription(plugin);
  const std::unique_ptr<RowPrinter> printer = MakeRowPrinter(header, options.format);
  if (!WriteUtf8(Stream::Out, printer->Begin())) return OutputFailed();
  FillStats stats;
  bool failing = false;
  const bool written = FillEntries(entries, &stats, [&](size_t i, double elapsed) {
    const Row row = TimedRow(plugin, list, entries.crcs[i], options.crcKind, &stats);
    failing |= row.Fails();
    std::string text = printer->Add(row);
    if (text.empty() && elapsed > kSettleSeconds) text = printer->Settle();
    return text.empty() || WriteUtf8(Stream::Out, text);
  });
  if (!written) return OutputFailed();
  const Rendered end = printer->End(stats);
  if (!WriteUtf8(Stream::Out, end.out)) return OutputFailed();
  WriteUtf8(Stream::Err, end.summary);
  if (stats.interrupted) return Interrupted(stats.entries, entries.crcs.size());
  return options.check && failing ? kExitFound : kExitDone;
}

int RunDiff(const Options &options, const LoadedPlugin &plugin, const LoadedPlugin &other,
            const std::string &list, const Entries &entries) {
  const bool listIsUtf8 = DeclaresUtf8(list);
  std::string nameA = PluginName(plugin.path), nameB = PluginName(other.path);
  if (nameA == nameB) nameA = plugin.path, nameB = other.path;
  const bool csv = options.format == Format::Csv;
  auto csvLine = [&](std::vector<std::string> cells) {
    std::string line;
    for (size_t c = 0; c < cells.size(); ++c) {
      line += (c ? "," : "") + CsvField(options.bom ? DefuseFormula(cells[c]) : cells[c]);
    }
    return line + "\r\n";
  };
  StreamingTable table({"CRC", "Column", nameA, nameB});
  if (csv && !WriteUtf8(Stream::Out, (options.bom ? "\xEF\xBB\xBF" : "") +
                                         csvLine({"CRC", "Column", nameA, nameB}))) {
    return OutputFailed();
  }
  FillStats stats;
  size_t cells = 0, rows = 0;
  const bool written = FillEntries(entries, &stats, [&](size_t i, double elapsed) {
    const Row a = TimedRow(plugin, list, entries.crcs[i], options.crcKind, &stats);
    const Row b = TimedRow(other, list, entries.crcs[i], options.crcKind, &stats);
    std::string text;
    bool differs = false;
    for (size_t c = 0; c < kColumns; ++c) {
      if (a.cells[c].result == b.cells[c].result && a.cells[c].text == b.cells[c].text) continue;
      differs = true;
      ++cells;
      std::vector<std::string> line = {CrcText(listIsUtf8, a.crc), kColumnNames[c],
                                       CellText(a.cells[c], c), CellText(b.cells[c], c)};
      text += csv ? csvLine(std::move(line)) : table.Add(std::move(line));
    }
    rows += differs;
    if (!csv && text.empty() && elapsed > kSettleSeconds) text = table.Settle();
    return text.empty() || WriteUtf8(Stream::Out, text);
  });
  if (!written) return OutputFailed();
  stats.entries /= 2;  // each entry was filled twice
  const std::string summary =
      Say(msg::kDiffSummary,
          {std::to_string(cells), std::to_string(rows), std::to_string(stats.entries),
           std::to_string(stats.calls), Say(ForCount(cells, msg::kCellDiffers, msg::kCellsDiffer)),
           Say(ForCount(stats.entries, msg::kEntryWord, msg::kEntriesWord))}) +
      "\n";
  if (csv) {
    WriteUtf8(Stream::Err, summary);
  } else if (!WriteUtf8(Stream::Out, table.Finish(false) + summary)) {
    return OutputFailed();
  }
  if (stats.interrupted) return Interrupted(stats.entries, entries.crcs.size());
  return cells > 0 ? kExitFound : kExitDone;
}

}  // namespace quorvel::probe
