// entry_hover.h - hovering over an entry: the row the host fills for it, every column as
// the plug-in answers, as the probe's table shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/plugin_loader.h"
#include "lsp/list_document.h"

namespace quorvel::probe::lsp {

// The CRC of the entry that holds the byte offset (the text of its first key element),
// or nothing before the first marker or in an entry without a key.
std::optional<std::string> CrcAt(const std::string &bytes, uint64_t offset);

// The hover's markdown for that entry: the CRC, and each of the eight columns with what
// the plug-in gives the host for it.
std::string RowMarkdown(const LoadedPlugin &plugin, const ListDocument &document, const std::string &crc);

// Text shown as itself in a markdown table cell: the characters markdown would act on
// there escaped, and controls escaped as the terminal output escapes them.
std::string MarkdownText(const std::string &text);

}  // namespace quorvel::probe::lsp
