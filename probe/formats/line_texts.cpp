// line_texts.cpp - reading a list's lines forward, again from the start when asked back.
#include "formats/line_texts.h"

#include <sys/stat.h>

#include "text/file_names.h"

namespace quorvel::probe {
namespace {

// Only a regular file is opened a second time: opening a named pipe again would wait for
// a writer that has gone.
bool RegularFile(const std::string &path) {
#if defined(_WIN32)
  struct _stati64 st {};  // _wstati64: in every msvcrt.dll, Windows XP's included
  return _wstati64(Utf8ToWide(path).c_str(), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
#else
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

}  // namespace

LineTexts::~LineTexts() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LineTexts::Reopen() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (unreadable_ || !RegularFile(path_) || (file_ = OpenForReading(path_)) == nullptr) {
    unreadable_ = true;
    return false;
  }
  at_ = 1;
  afterCr_ = ended_ = false;
  return true;
}

int LineTexts::NextByte() {
  if (ended_) return EOF;
  const int c = std::getc(file_);
  if (c == EOF || c == 0) {
    ended_ = true;
    return EOF;
  }
  return c;
}

std::string LineTexts::Text(size_t line) {
  if (line == lastLine_) return lastText_;
  if ((file_ == nullptr || line < at_) && !Reopen()) return {};
  // Skip to the start of the line.
  while (at_ < line) {
    const int c = NextByte();
    if (c == EOF) return {};
    if (c == '\n' && afterCr_) {  // the LF of a CR LF: the CR ended the line
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    if (c == '\n' || c == '\r') ++at_;
  }
  std::string text;
  for (;;) {
    const int c = NextByte();
    if (c == EOF) break;
    if (c == '\n' && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    if (c == '\n' || c == '\r') {
      ++at_;
      break;
    }
    if (text.size() < kCap) text += static_cast<char>(c);
  }
  lastLine_ = line;
  lastText_ = text;
  return text;
}

}  // namespace quorvel::probe
