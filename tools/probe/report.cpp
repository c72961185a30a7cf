// report.cpp - rendering filled rows as a table, CSV or JSON, all in UTF-8.
#include "report.h"

#include <algorithm>
#include <cstdio>

#include "cp932_to_utf8.h"

namespace quorvel::probe {
namespace {

bool IsWide(char32_t cp) {
  // Code points in these ranges count as two columns in DisplayWidth; all others count as one.
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF && cp != 0x303F) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Calls `visit` with each code point of valid UTF-8 (the probe only renders text it has
// made valid itself).
template <typename Visit>
void ForEachCodePoint(const std::string &utf8, Visit visit) {
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The sequence length comes from the lead byte alone. For example, 0xE3 gives 3, and the mask
    // 0x7F >> 3 keeps its low four bits.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    // The inner loop stops at the end of the string, so a cut-off sequence never reads past the
    // end.
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    // Passes the raw bytes along with the code point so callers can copy the character unchanged.
    visit(cp, utf8.substr(i, length));
    i += length;
  }
}

// A table cell stays on one line: control characters are shown as escapes.
std::string OneLine(const std::string &utf8) {
  std::string out;
  ForEachCodePoint(utf8, [&out](char32_t cp, const std::string &bytes) {
    if (cp == '\n') out += "\\n";
    else if (cp == '\r') out += "\\r";
    else if (cp == '\t') out += "\\t";
    else if (cp < 0x20 || cp == 0x7F) {
      char escape[8];
      // For example, ESC (0x1B) becomes "\x1B".
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(cp));
      out += escape;
    } else out += bytes;
  });
  return out;
}

std::string CsvField(const std::string &text) {
  // A field is quoted only when it contains a comma, a quote or a line end. Quotes inside are
  // doubled: a"b,c becomes "a""b,c".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string JsonString(const std::string &utf8) {
  std::string out = "\"";
  // Works byte by byte, so bytes of 0x80 and above pass through as the UTF-8 they are part of.
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      out += escape;
    } else out += c;
  }
  return out + "\"";
}

std::string Duration(double seconds) {
  char text[32];
  // Under a second, milliseconds are shown with three decimals: 0.0123 gives "12.300 ms".
  if (seconds < 1.0) std::snprintf(text, sizeof text, "%.3f ms", seconds * 1000.0);
  else std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

std::string CrcText(const Report &report, const std::string &crc) {
  // CRCs come straight from the list, so they are converted according to the list's declared
  // encoding.
  return report.listIsUtf8 ? SanitizeUtf8(crc) : Cp932ToUtf8(crc);
}

std::string PadTo(const std::string &text, size_t width) {
  // Width is measured in display columns, not bytes, and text already at or beyond the width is
  // returned unchanged.
  const size_t have = DisplayWidth(text);
  return have >= width ? text : text + std::string(width - have, ' ');
}

std::string SummaryLine(const Report &report, size_t failing) {
  const FillStats &stats = report.stats;
  std::string line;
  if (report.onlyFailing) {
    // In check mode, for example, this gives "3 of 10 entries have failing columns; 40 calls,
    // whole fill 1.25 s".
    line = std::to_string(failing) + " of " + std::to_string(stats.entries) +
           (stats.entries == 1 ? " entry has" : " entries have") + " failing columns; ";
  } else {
    line = std::to_string(stats.entries) + (stats.entries == 1 ? " entry, " : " entries, ");
  }
  return line + std::to_string(stats.calls) + " calls, whole fill " + Duration(stats.seconds);
}

// Counts failing rows across all rows, even when every row is shown, so the summary count always
// covers the whole fill.
std::vector<const Row *> Shown(const Report &report, size_t *failing) {
  std::vector<const Row *> shown;
  *failing = 0;
  for (const Row &row : report.rows) {
    const bool fails = row.Fails();
    if (fails) ++*failing;
    if (fails || !report.onlyFailing) shown.push_back(&row);
  }
  return shown;
}

Rendered RenderTable(const Report &report) {
  size_t failing = 0;
  const std::vector<const Row *> shown = Shown(report, &failing);
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> header = {"CRC"};
  for (const char *name : kColumnNames) header.push_back(name);
  lines.push_back(header);
  for (const Row *row : shown) {
    std::vector<std::string> line = {OneLine(CrcText(report, row->crc))};
    for (size_t c = 0; c < kColumns; ++c) line.push_back(OneLine(CellText(row->cells[c], c)));
    lines.push_back(std::move(line));
  }
  // There is one width per column: the CRC plus the eight catalog columns, each the widest display
  // width found in the header or any row.
  std::vector<size_t> widths(header.size(), 0);
  for (const auto &line : lines) {
    for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));
  }
  Rendered rendered;
  std::string &out = rendered.out;
  out += "Plug-in: " + Cp932ToUtf8(report.pluginInfo) + " (interface " +
         std::to_string(report.pluginVersion) + ")\n";
  auto emit = [&](const std::vector<std::string> &line) {
    std::string text;
    for (size_t c = 0; c < line.size(); ++c) {
      // Columns are separated by two spaces, and the last column is not padded.
      text += c + 1 < line.size() ? PadTo(line[c], widths[c]) + "  " : line[c];
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  };
  // In check mode with no failing row, the header and rule are left out, leaving only the plug-in
  // line and the summary.
  if (!shown.empty() || !report.onlyFailing) {
    emit(lines[0]);
    std::vector<std::string> rule;
    for (size_t width : widths) rule.push_back(std::string(width, '-'));
    emit(rule);
    for (size_t i = 1; i < lines.size(); ++i) emit(lines[i]);
  }
  out += SummaryLine(report, failing) + "\n";
  return rendered;
}

Rendered RenderCsv(const Report &report) {
  size_t failing = 0;
  Rendered rendered;
  std::string &out = rendered.out;
  out += "CRC";
  for (const char *name : kColumnNames) out += std::string(",") + name;
  out += "\r\n";  // CSV's own line end
  for (const Row *row : Shown(report, &failing)) {
    out += CsvField(CrcText(report, row->crc));
    for (size_t c = 0; c < kColumns; ++c) out += "," + CsvField(CellText(row->cells[c], c));
    out += "\r\n";
  }
  // CSV output carries only data rows, so the summary is kept apart for standard error.
  rendered.summary = SummaryLine(report, failing) + "\n";
  return rendered;
}

Rendered RenderJson(const Report &report) {
  size_t failing = 0;
  const std::vector<const Row *> shown = Shown(report, &failing);
  Rendered rendered;
  std::string &out = rendered.out;
  out += "{\n  \"plugin\": {\"version\": " + std::to_string(report.pluginVersion) +
         ", \"description\": " + JsonString(Cp932ToUtf8(report.pluginInfo)) + "},\n";
  out += "  \"entries\": [";
  for (size_t i = 0; i < shown.size(); ++i) {
    const Row &row = *shown[i];
    // Each entry after the first is preceded by a comma, so no trailing comma is ever written.
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"crc\": " + JsonString(CrcText(report, row.crc)) +
           ", \"fails\": " + (row.Fails() ? "true" : "false") + ", \"columns\": {";
    for (size_t c = 0; c < kColumns; ++c) {
      const Cell &cell = row.cells[c];
      out += c == 0 ? "" : ", ";
      out += std::string("\"") + kColumnNames[c] + "\": {\"result\": " + std::to_string(cell.result);
      // A negative result is given as its error name. ImgNum and Year use the result itself as
      // their value, and text columns are converted from code page 932.
      if (cell.result < 0) out += ", \"error\": " + JsonString(ResultName(cell.result));
      else if (c == kImgNumColumn || c == kYearColumn) out += ", \"value\": " + std::to_string(cell.result);
      else out += ", \"value\": " + JsonString(Cp932ToUtf8(cell.text));
      out += "}";
    }
    out += "}}";
  }
  // An empty list closes as "[]" on the same line.
  out += shown.empty() ? "],\n" : "\n  ],\n";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.6f", report.stats.seconds);
  out += "  \"summary\": {\"entries\": " + std::to_string(report.stats.entries) +
         ", \"failing\": " + std::to_string(failing) +
         ", \"calls\": " + std::to_string(report.stats.calls) + ", \"fill_seconds\": " + seconds +
         "}\n}\n";
  return rendered;
}

}  // namespace

std::string CellText(const Cell &cell, size_t column) {
  // Any negative result shows as its name rather than as text, even in the numeric columns.
  if (cell.result < 0) return ResultName(cell.result);
  if (column == kImgNumColumn || column == kYearColumn) return std::to_string(cell.result);
  return Cp932ToUtf8(cell.text);
}

size_t DisplayWidth(const std::string &utf8) {
  size_t width = 0;
  // Each code point counts as one or two columns according to IsWide.
  ForEachCodePoint(utf8, [&width](char32_t cp, const std::string &) { width += IsWide(cp) ? 2 : 1; });
  return width;
}

Rendered Render(const Report &report, Format format) {
  switch (format) {
    case Format::Csv: return RenderCsv(report);
    case Format::Json: return RenderJson(report);
    // Table breaks out of the switch, and the fallback below renders the table.
    case Format::Table: break;
  }
  return RenderTable(report);
}

}  // namespace quorvel::probe
