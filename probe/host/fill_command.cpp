// fill_command.cpp - the fill loop: rows out as they are made, progress on a terminal.
#include "host/fill_command.h"

#include <chrono>

#include "host/fill_progress.h"
#include "host/host_fill.h"
#include "host/list_scan.h"
#include "host/report.h"
#include "text/utf8_output.h"

namespace quorvel::probe {
namespace {

constexpr int kExitFound = 1, kExitUnavailable = 3;
// A table holds its first rows to measure them; on a slow list it stops waiting after this.
constexpr double kSettleSeconds = 1.0;

// Fills one row and adds the time the calls took (printing is not the host's cost).
Row TimedRow(const LoadedPlugin &plugin, const std::string &list, const std::string &crc,
             int32_t crcKind, FillStats *stats) {
  const auto start = std::chrono::steady_clock::now();
  Row row = FillRow(plugin, list.c_str(), crc, crcKind, &stats->calls);
  stats->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++stats->entries;
  return row;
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
  if (!WriteUtf8(Stream::Out, printer->Begin())) return kExitUnavailable;
  FillStats stats;
  bool failing = false;
  {
    ProgressDisplay progress(entries.keyOffsets);
    for (size_t i = 0; i < entries.crcs.size(); ++i) {
      const Row row = TimedRow(plugin, list, entries.crcs[i], options.crcKind, &stats);
      failing |= row.Fails();
      std::string text = printer->Add(row);
      if (text.empty() && progress.Elapsed() > kSettleSeconds) text = printer->Settle();
      if (!text.empty() && !WriteUtf8(Stream::Out, text)) return kExitUnavailable;
      progress.Update(i + 1);
    }
  }
  const Rendered end = printer->End(stats);
  if (!WriteUtf8(Stream::Out, end.out)) return kExitUnavailable;
  WriteUtf8(Stream::Err, end.summary);
  return options.check && failing ? kExitFound : 0;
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
    return kExitUnavailable;
  }
  FillStats stats;
  size_t cells = 0, rows = 0;
  {
    ProgressDisplay progress(entries.keyOffsets);
    for (size_t i = 0; i < entries.crcs.size(); ++i) {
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
      if (!csv && text.empty() && progress.Elapsed() > kSettleSeconds) text = table.Settle();
      if (!text.empty() && !WriteUtf8(Stream::Out, text)) return kExitUnavailable;
      progress.Update(i + 1);
    }
  }
  stats.entries /= 2;  // each entry was filled twice
  const std::string summary = std::to_string(cells) + (cells == 1 ? " cell differs" : " cells differ") +
                              " in " + std::to_string(rows) + " of " + std::to_string(stats.entries) +
                              (stats.entries == 1 ? " entry" : " entries") + "; " +
                              std::to_string(stats.calls) + " calls\n";
  if (csv) {
    WriteUtf8(Stream::Err, summary);
  } else if (!WriteUtf8(Stream::Out, table.Finish(false) + summary)) {
    return kExitUnavailable;
  }
  return cells > 0 ? kExitFound : 0;
}

}  // namespace quorvel::probe
