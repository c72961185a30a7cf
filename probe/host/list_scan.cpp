// list_scan.cpp - reading the list file and collecting its key elements' texts.
#include "host/list_scan.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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

size_t FindFolded(const std::string &text, size_t from, const char *word) {
  for (size_t pos = text.find('<', from); pos != std::string::npos; pos = text.find('<', pos + 1)) {
    if (MatchesAt(text, pos, word)) return pos;
  }
  return std::string::npos;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first `c` at or after a position, remembered: the opening tags of a run such as
// "<ROMCRC <ROMCRC <ROMCRC ... >" all end at the same '>', and searching for it afresh
// from each of them made the scan quadratic. A search from a later position that still
// lies at or before the remembered answer has the same answer.
class NextByte {
 public:
  NextByte(const std::string &text, char c) : text_(text), c_(c) {}
  size_t From(size_t pos) {
    if (!searched_ || pos < from_ || pos > found_) {
      found_ = text_.find(c_, pos);
      from_ = pos;
      searched_ = true;
    }
    return found_;  // npos (the largest size_t) stays the answer for every later position
  }

 private:
  const std::string &text_;
  char c_;
  bool searched_ = false;
  size_t from_ = 0, found_ = 0;
};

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
  std::vector<std::string> keys;
  offsets->clear();
  NextByte nextGreater(text, '>'), nextLess(text, '<');
  size_t pos = 0;
  while ((pos = FindFolded(text, pos, "<ROMCRC")) != std::string::npos) {
    const size_t afterName = pos + 7;
    pos = afterName;
    // <ROMCRC> or <ROMCRC attr="...">, not <ROMCRCX>.
    if (afterName >= text.size() || (text[afterName] != '>' && !IsSpace(text[afterName]))) continue;
    const size_t open = nextGreater.From(afterName);
    if (open == std::string::npos) break;
    const size_t close = nextLess.From(open + 1);
    if (close == std::string::npos) break;
    if (!MatchesAt(text, close, "</ROMCRC>")) continue;
    keys.push_back(text.substr(open + 1, close - open - 1));
    offsets->push_back(open + 1);
    pos = close;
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
