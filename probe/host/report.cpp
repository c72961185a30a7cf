// report.cpp - rendering filled rows as a table, CSV or JSON, all in UTF-8, row by row.
#include "host/report.h"

#include <cstdio>
#include <string_view>

#include "formats/json_text.h"
#include "messages/host_messages.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe {
namespace {

std::string Duration(double seconds) {
  char text[32];
  if (seconds < 1.0) std::snprintf(text, sizeof text, "%.3f ms", seconds * 1000.0);
  else std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

// Counts what a summary needs and tells which rows are shown.
class Tally {
 public:
  explicit Tally(bool onlyFailing) : onlyFailing_(onlyFailing) {}
  bool Shows(const Row &row) {
    const bool fails = row.Fails();
    failing_ += fails;
    return fails || !onlyFailing_;
  }
  size_t failing() const { return failing_; }
  std::string Summary(const FillStats &stats) const {
    const std::string entries = std::to_string(stats.entries), calls = std::to_string(stats.calls);
    if (onlyFailing_) {
      return Say(ForCount(stats.entries, msg::kSummaryFailingOne, msg::kSummaryFailing),
                 {std::to_string(failing_), entries, calls, Duration(stats.seconds)});
    }
    return Say(ForCount(stats.entries, msg::kSummaryOne, msg::kSummary), {entries, calls, Duration(stats.seconds)});
  }

 private:
  bool onlyFailing_;
  size_t failing_ = 0;
};

std::vector<std::string> TableHeader() {
  std::vector<std::string> header = {"CRC"};
  for (const char *name : kColumnNames) header.push_back(name);
  return header;
}

class TablePrinter : public RowPrinter {
 public:
  explicit TablePrinter(const ReportHeader &header)
      : header_(header), tally_(header.onlyFailing), table_(TableHeader()) {}
  std::string Begin() override {
    return Say(msg::kPluginLine,
               {OneLine(Cp932ToUtf8(header_.pluginInfo)), std::to_string(header_.pluginVersion)}) + "\n";
  }
  std::string Add(const Row &row) override {
    if (!tally_.Shows(row)) return {};
    std::vector<std::string> cells = {CrcText(header_.listIsUtf8, row.crc)};
    for (size_t c = 0; c < kColumns; ++c) cells.push_back(CellText(row.cells[c], c));
    return table_.Add(std::move(cells));
  }
  std::string Settle() override { return table_.Settle(); }
  Rendered End(const FillStats &stats) override {
    return {table_.Finish(!header_.onlyFailing) + tally_.Summary(stats) + "\n", ""};
  }

 private:
  ReportHeader header_;
  Tally tally_;
  StreamingTable table_;
};

class CsvPrinter : public RowPrinter {
 public:
  explicit CsvPrinter(const ReportHeader &header) : header_(header), tally_(header.onlyFailing) {}
  std::string Begin() override {
    // The mark tells spreadsheet programs on Japanese Windows that this is UTF-8.
    std::string out = header_.spreadsheet ? "\xEF\xBB\xBF" "CRC" : "CRC";
    for (const char *name : kColumnNames) out += std::string(",") + name;
    if (header_.spreadsheet) out += ",Failures";
    return out + "\r\n";  // CSV's own line end
  }
  std::string Add(const Row &row) override {
    if (!tally_.Shows(row)) return {};
    std::string out = Field(CrcText(header_.listIsUtf8, row.crc));
    std::string failures;
    for (size_t c = 0; c < kColumns; ++c) {
      const Cell &cell = row.cells[c];
      if (header_.spreadsheet && cell.result < 0) {
        // A code in a number column would spoil its sums: the cell stays empty and the
        // code is named in the last column.
        if (!failures.empty()) failures += "; ";
        failures += std::string(kColumnNames[c]) + " " + ResultName(cell.result);
        out += ",";
        continue;
      }
      out += "," + Field(CellText(cell, c));
    }
    if (header_.spreadsheet) out += "," + Field(failures);
    return out + "\r\n";
  }
  Rendered End(const FillStats &stats) override { return {"", tally_.Summary(stats) + "\n"}; }

 private:
  std::string Field(const std::string &text) const {
    return CsvField(header_.spreadsheet ? DefuseFormula(text) : text);
  }
  ReportHeader header_;
  Tally tally_;
};

class JsonPrinter : public RowPrinter {
 public:
  explicit JsonPrinter(const ReportHeader &header) : header_(header), tally_(header.onlyFailing) {}
  std::string Begin() override {
    return "{\n  \"plugin\": {\"version\": " + std::to_string(header_.pluginVersion) +
           ", \"description\": " + JsonString(Cp932ToUtf8(header_.pluginInfo)) + "},\n" +
           "  \"entries\": [";
  }
  std::string Add(const Row &row) override {
    if (!tally_.Shows(row)) return {};
    std::string out = shown_++ == 0 ? "\n" : ",\n";
    out += "    {\"crc\": " + JsonString(CrcText(header_.listIsUtf8, row.crc)) +
           ", \"fails\": " + (row.Fails() ? "true" : "false") + ", \"columns\": {";
    for (size_t c = 0; c < kColumns; ++c) {
      const Cell &cell = row.cells[c];
      out += c == 0 ? "" : ", ";
      out += std::string("\"") + kColumnNames[c] + "\": {\"result\": " + std::to_string(cell.result);
      if (cell.result < 0) out += ", \"error\": " + JsonString(ResultName(cell.result));
      else if (c == kImgNumColumn || c == kYearColumn) out += ", \"value\": " + std::to_string(cell.result);
      else out += ", \"value\": " + JsonString(Cp932ToUtf8(cell.text));
      out += "}";
    }
    return out + "}}";
  }
  Rendered End(const FillStats &stats) override {
    std::string out = shown_ == 0 ? "],\n" : "\n  ],\n";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", stats.seconds);
    out += "  \"summary\": {\"entries\": " + std::to_string(stats.entries) +
           ", \"failing\": " + std::to_string(tally_.failing()) +
           ", \"calls\": " + std::to_string(stats.calls) + ", \"fill_seconds\": " + seconds +
           // Only a fill that Ctrl-C stopped says so: the document is whole, the list is not.
           (stats.interrupted ? ", \"interrupted\": true" : "") + "}\n}\n";
    return {out, ""};
  }

 private:
  ReportHeader header_;
  Tally tally_;
  size_t shown_ = 0;
};

}  // namespace

std::string CsvField(const std::string &text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string DefuseFormula(const std::string &text) {
  if (text.empty()) return text;
  bool formula = std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
  // A Japanese spreadsheet reads the full-width forms (＝ ＋ － ＠, U+FF1D U+FF0B U+FF0D
  // U+FF20) as the ASCII ones when it judges what a cell starts with.
  if (!formula && text.size() >= 3 && text.compare(0, 2, "\xEF\xBC") == 0) {
    const auto third = static_cast<unsigned char>(text[2]);
    formula = third == 0x9D || third == 0x8B || third == 0x8D || third == 0xA0;
  }
  return formula ? "'" + text : text;
}

std::string CrcText(bool listIsUtf8, const std::string &crc) {
  return listIsUtf8 ? SanitizeUtf8(crc) : Cp932ToUtf8(crc);
}

std::string CellText(const Cell &cell, size_t column) {
  if (cell.result < 0) return ResultName(cell.result);
  if (column == kImgNumColumn || column == kYearColumn) return std::to_string(cell.result);
  return Cp932ToUtf8(cell.text);
}

std::unique_ptr<RowPrinter> MakeRowPrinter(const ReportHeader &header, Format format) {
  switch (format) {
    case Format::Csv: return std::make_unique<CsvPrinter>(header);
    case Format::Json: return std::make_unique<JsonPrinter>(header);
    case Format::Table: break;
  }
  return std::make_unique<TablePrinter>(header);
}

Rendered Render(const Report &report, Format format) {
  const std::unique_ptr<RowPrinter> printer = MakeRowPrinter(report.header, format);
  Rendered rendered;
  rendered.out = printer->Begin();
  for (const Row &row : report.rows) rendered.out += printer->Add(row);
  const Rendered end = printer->End(report.stats);
  rendered.out += end.out;
  rendered.summary = end.summary;
  return rendered;
}

}  // namespace quorvel::probe
