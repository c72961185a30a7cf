// list_scan.cpp - reading the list file and collecting its key elements' texts.
#include "host/list_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "lint/entry_reader.h"
#include "lint/lint_diagnostics.h"
#include "messages/host_messages.h"
#include "messages/system_reason.h"
#include "text/cp932_to_utf8.h"
#include "text/terminal_text.h"
#include "text/file_names.h"

namespace quorvel::probe {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `word` (upper case) stands at `pos`, compared without regard to ASCII case.
bool MatchesAt(std::string_view text, size_t pos, const char *word) {
  const size_t length = std::strlen(word);
  if (pos + length > text.size()) return false;
  for (size_t k = 0; k < length; ++k) {
    if (Upper(text[pos + k]) != word[k]) return false;
  }
  return true;
}

struct Closer {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, Closer>;

File Open(const std::string &path, std::string *error) {
  errno = 0;
  File file(OpenForReading(path));
  if (!file) *error = Say(msg::kCannotOpen, {TerminalText(path), ErrnoReason(errno ? errno : ENOENT)});
  return file;
}

std::string ReadError(const std::string &path) {
  // A directory opens on some systems and then fails on reading (EISDIR).
  return Say(msg::kCannotRead, {TerminalText(path), ErrnoReason(errno ? errno : EIO)});
}

}  // namespace

bool ReadListFile(const std::string &path, std::string *text, std::string *error,
                  ListFileFacts *facts, size_t limit) {
  ListFileFacts unused;
  if (facts == nullptr) facts = &unused;
  *facts = {};
  const File file = Open(path, error);
  if (!file) return false;
  text->clear();
  char chunk[1 << 16];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    // The host passes a NUL-terminated string: the plug-in never sees past a NUL, and
    // neither does the probe read past the block that holds it.
    const auto *nul = static_cast<const char *>(std::memchr(chunk, '\0', got));
    const size_t take = nul != nullptr ? static_cast<size_t>(nul - chunk) : got;
    if (take > limit - text->size()) {
      *error = Say(msg::kListTooLarge, {TerminalText(path), std::to_string(limit >> 20)});
      return false;
    }
    text->append(chunk, take);
    if (nul != nullptr) {
      char next;
      facts->cutAtNul = take + 1 < got || std::fread(&next, 1, 1, file.get()) == 1;
      facts->nulOffset = text->size();
      return true;
    }
  }
  if (std::ferror(file.get())) {
    *error = ReadError(path);
    return false;
  }
  return true;
}

bool ReadFileBytes(const std::string &path, std::string *text, std::string *error) {
  const File file = Open(path, error);
  if (!file) return false;
  text->clear();
  char chunk[1 << 16];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) text->append(chunk, got);
  if (std::ferror(file.get())) {
    *error = ReadError(path);
    return false;
  }
  return true;
}

std::vector<std::string> FindKeyTexts(const std::string &text) {
  std::vector<size_t> offsets;
  return FindKeyTexts(text, &offsets);
}

std::vector<std::string> FindKeyTexts(const std::string &text, std::vector<size_t> *offsets) {
  // The list doctor's own reading of the keys, entry by entry: the rows are exactly the
  // keys the doctor names and the plug-in finds (">CRC</ROMCRC>" after whatever tag, the
  // text after the last '>' before "</ROMCRC>", an attribute holding '>' included).
  std::vector<std::string> keys;
  offsets->clear();
  lint::MemorySource source(text);
  lint::Piece piece;
  std::string error;
  bool inComment = false;
  while (source.Next(&piece, &error)) {
    const lint::Entry entry = lint::ReadEntry(piece, &inComment);
    // One row per "</ROMCRC>", in the order they stand: opening tags that share one
    // are one key to the plug-in, and the doctor may hold it more than once.
    std::vector<std::pair<uint32_t, uint32_t>> spans;  // end, begin
    for (const lint::Key &key : entry.keys) {
      if (key.closed) spans.emplace_back(key.end, key.begin);
    }
    std::sort(spans.begin(), spans.end());
    for (size_t k = 0; k < spans.size(); ++k) {
      if (k > 0 && spans[k - 1].first == spans[k].first) continue;
      keys.emplace_back(piece.text.substr(spans[k].second, spans[k].first - spans[k].second));
      offsets->push_back(static_cast<size_t>(piece.offset) + spans[k].second);
    }
  }
  return keys;
}

bool DeclaresUtf8(std::string_view text) {
  const std::string_view head = text.substr(0, text.find("?>"));
  for (size_t pos = 0; pos + 5 <= head.size(); ++pos) {
    if (MatchesAt(head, pos, "UTF-8")) return true;
  }
  return false;
}

}  // namespace quorvel::probe
