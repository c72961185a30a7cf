// line_texts.h - the text of a list's lines, fetched again by number after the doctor
// has named them, for what needs the words of a line (SARIF's fingerprints).
//
// The doctor hands on no text of its own, and holds only one entry at a time; this reads
// the file again, forward, in step with the diagnostics (which come in line order), so
// memory stays bounded by one line's cap. Lines end as the doctor counts them (LF, CR LF,
// a CR alone) and the text ends at the first NUL, as the host's does.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace quorvel::probe {

class LineTexts {
 public:
  explicit LineTexts(std::string path) : path_(std::move(path)) {}
  ~LineTexts();
  LineTexts(const LineTexts &) = delete;
  LineTexts &operator=(const LineTexts &) = delete;

  // The line's bytes without its line end, at most kCap of them; empty where the file
  // cannot be read again (a pipe, which was read once already and cannot be opened anew
  // without waiting on a writer) or has fewer lines.
  std::string Text(size_t line);

  static constexpr size_t kCap = 4096;

 private:
  bool Reopen();
  int NextByte();

  std::string path_;
  std::FILE *file_ = nullptr;
  bool unreadable_ = false;
  size_t at_ = 1;          // the line the next byte belongs to
  bool afterCr_ = false;   // the last byte was a CR: an LF next ends nothing more
  bool ended_ = false;     // a NUL or the end of the file was reached
  size_t lastLine_ = 0;    // the line asked for last, and its text
  std::string lastText_;
};

}  // namespace quorvel::probe
