// streaming_table.cpp - measuring the first rows, then printing each row as it comes.
#include "host/streaming_table.h"

#include <algorithm>
#include <cstdio>

#include "text/terminal_text.h"

namespace quorvel::probe {
namespace {

bool IsWide(char32_t cp) {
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
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    visit(cp, utf8.substr(i, length));
    i += length;
  }
}

std::string PadTo(const std::string &text, size_t width) {
  const size_t have = DisplayWidth(text);
  return have >= width ? text : text + std::string(width - have, ' ');
}

}  // namespace

std::string OneLine(const std::string &utf8) { return EscapeControls(utf8); }

size_t DisplayWidth(const std::string &utf8) {
  size_t width = 0;
  ForEachCodePoint(utf8, [&width](char32_t cp, const std::string &) { width += IsWide(cp) ? 2 : 1; });
  return width;
}

StreamingTable::StreamingTable(std::vector<std::string> header, size_t rowsToMeasure)
    : header_(std::move(header)), rowsToMeasure_(rowsToMeasure) {
  // The header may name files (the two plug-ins of a diff): as a message would.
  for (std::string &name : header_) name = TerminalText(name);
}

std::string StreamingTable::Line(const std::vector<std::string> &cells) const {
  std::string text;
  for (size_t c = 0; c < cells.size(); ++c) {
    text += c + 1 < cells.size() ? PadTo(cells[c], widths_[c]) + "  " : cells[c];
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text + "\n";
}

std::string StreamingTable::Add(std::vector<std::string> cells) {
  for (std::string &cell : cells) cell = OneLine(cell);
  if (settled_) return Line(cells);
  held_.push_back(std::move(cells));
  return held_.size() >= rowsToMeasure_ ? Settle() : std::string();
}

std::string StreamingTable::Settle() {
  if (settled_) return {};
  settled_ = true;
  widths_.assign(header_.size(), 0);
  auto measure = [this](const std::vector<std::string> &cells) {
    for (size_t c = 0; c < cells.size() && c < widths_.size(); ++c) {
      widths_[c] = std::max(widths_[c], DisplayWidth(cells[c]));
    }
  };
  measure(header_);
  for (const auto &row : held_) measure(row);
  std::string out = Line(header_);
  std::vector<std::string> rule;
  for (size_t width : widths_) rule.push_back(std::string(width, '-'));
  out += Line(rule);
  for (const auto &row : held_) out += Line(row);
  held_.clear();
  return out;
}

std::string StreamingTable::Finish(bool headerWhenEmpty) {
  if (settled_ || (held_.empty() && !headerWhenEmpty)) return {};
  return Settle();
}

}  // namespace quorvel::probe
