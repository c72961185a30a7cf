// entry_hover.cpp - the host's row for the entry under the cursor.
#include "lsp/entry_hover.h"

#include <cstring>

#include "host/host_fill.h"
#include "host/list_scan.h"
#include "host/report.h"
#include "lint/list_stream.h"
#include "messages/lsp_messages.h"
#include "text/terminal_text.h"

namespace quorvel::probe::lsp {

std::optional<std::string> CrcAt(const std::string &bytes, uint64_t offset) {
  const std::string_view text(bytes);
  // The host's text ends at the first NUL; nothing after it is an entry.
  const size_t end = std::min(text.find('\0'), text.size());
  if (offset >= end) return std::nullopt;
  // The marker at or before the offset (a cursor on the marker itself is on its entry).
  size_t at = static_cast<size_t>(std::min<uint64_t>(offset + 1, end));
  size_t marker = std::string_view::npos;
  while (at > 0) {
    const size_t found = text.rfind('<', at - 1);
    if (found == std::string_view::npos) break;
    if (lint::IsMarkerAt(text, found)) {
      marker = found;
      break;
    }
    at = found;
  }
  if (marker == std::string_view::npos) return std::nullopt;
  size_t next = marker + 6;
  while ((next = text.find('<', next)) < end && !lint::IsMarkerAt(text, next)) ++next;
  const std::vector<std::string> keys = FindKeyTexts(std::string(text.substr(marker, std::min(next, end) - marker)));
  if (keys.empty()) return std::nullopt;
  return keys.front();
}

std::string MarkdownText(const std::string &text) {
  const std::string shown = EscapeControls(text);
  std::string out;
  // Only what could act inside a table cell: an editor that shows markdown as text (as
  // Neovim 0.7 does) shows every escape too.
  for (const char c : shown) {
    if (c != '\0' && std::strchr("\\`*_[]|<>&", c) != nullptr) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string RowMarkdown(const LoadedPlugin &plugin, const ListDocument &document, const std::string &crc) {
  size_t calls = 0;
  const Row row = FillRow(plugin, document.Bytes().c_str(), crc, 0, &calls);
  const bool utf8 = !document.Encoding().cp932;
  std::string out = "**" + MarkdownText(Say(msg::lsp::kHoverTitle, {CrcText(utf8, crc), PluginName(plugin.path)})) +
                    "**\n\n| " + MarkdownText(Say(msg::lsp::kHoverColumn)) + " | " +
                    MarkdownText(Say(msg::lsp::kHoverShown)) + " |\n|---|---|\n";
  for (size_t c = 0; c < kColumns; ++c) {
    out += "| " + std::string(kColumnNames[c]) + " | " + MarkdownText(CellText(row.cells[c], c)) + " |\n";
  }
  return out;
}

}  // namespace quorvel::probe::lsp
