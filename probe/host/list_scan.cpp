// list_scan.cpp - reading the list file and collecting its key elements' texts.
#include "host/list_scan.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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

}  // namespace

bool ReadListFile(const std::string &path, std::string *text, std::string *error) {
  if (!ReadFileBytes(path, text, error)) return false;
  // The host passes a NUL-terminated string: the plug-in never sees past a NUL.
  if (const size_t nul = text->find('\0'); nul != std::string::npos) text->resize(nul);
  return true;
}

bool ReadFileBytes(const std::string &path, std::string *text, std::string *error) {
  struct Closer {
    void operator()(std::FILE *file) const { std::fclose(file); }
  };
  errno = 0;
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    *error = "cannot open " + path + ": " + std::strerror(errno ? errno : ENOENT);
    return false;
  }
  text->clear();
  char chunk[1 << 16];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) text->append(chunk, got);
  if (std::ferror(file.get())) {
    // A directory opens on some systems and then fails here (EISDIR).
    *error = "cannot read " + path + ": " + std::strerror(errno ? errno : EIO);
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
  size_t pos = 0;
  while ((pos = FindFolded(text, pos, "<ROMCRC")) != std::string::npos) {
    const size_t afterName = pos + 7;
    pos = afterName;
    // <ROMCRC> or <ROMCRC attr="...">, not <ROMCRCX>.
    if (afterName >= text.size() || (text[afterName] != '>' && !IsSpace(text[afterName]))) continue;
    const size_t open = text.find('>', afterName);
    if (open == std::string::npos) break;
    const size_t close = text.find('<', open + 1);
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
