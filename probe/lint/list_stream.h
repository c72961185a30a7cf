// list_stream.h - a list file read as the plug-in's entries, a piece at a time.
//
// The list doctor never holds the whole file: it reads blocks and hands over one entry
// at a time, from one "<GAME>" marker (exactly, in any letter case: the only marker the
// plug-in knows) up to the next, so memory is bounded by the largest entry. Reading
// stops at the first NUL byte, as the host's text ends there. The file is read twice
// (the first pass judges the encoding and indexes the CRCs, the second reports); a file
// that cannot be read again from its start (a pipe) is kept in a temporary file by the
// first pass, in $TMPDIR (else /tmp) natively, without a name that could be left behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// One entry of the list as the plug-in reads it. The first piece is the text before the
// first marker (possibly empty); every other piece begins with its marker.
struct Piece {
  std::string_view text;
  uint64_t offset = 0;  // of text[0] in the file
  size_t line = 1;      // of text[0], 1-based
  bool marked = false;  // begins with "<GAME>"
};

// "<GAME>" in any letter case at text[i], which the caller knows is '<'.
bool IsMarkerAt(std::string_view text, size_t i);

// The entry markers wholly within text, counted from its start.
uint64_t CountMarkers(std::string_view text);

// Line breaks as an editor counts them: LF, CR LF and a CR alone each end a line.
size_t CountLineBreaks(std::string_view text);
// The line of text[pos] when text[0] is on line `first`.
size_t LineAt(std::string_view text, size_t first, size_t pos);

// A temporary file for reading and writing that leaves nothing behind (in $TMPDIR
// natively, unlinked at once), or null with errno set.
std::FILE *OpenScratchFile();

class ListStream {
 public:
  // Blocks of `block` bytes are read at a time (smaller ones only in tests).
  explicit ListStream(size_t block = size_t{1} << 20, uint64_t limit = uint64_t{1} << 30)
      : block_(block), limit_(limit) {}
  ~ListStream();
  ListStream(const ListStream &) = delete;
  ListStream &operator=(const ListStream &) = delete;

  // False with *error set when the file cannot be opened.
  bool Open(const std::string &path, std::string *error);
  // A file already open for reading and writing (a temporary copy): read from its start,
  // closed with the stream.
  bool Adopt(std::FILE *file, std::string *error);
  // Back to the start for another pass.
  bool Rewind(std::string *error);
  // The next piece, valid until the next call; false at the end of the text (the first
  // NUL or the end of the file) or on a read error (then *error is set).
  bool Next(Piece *piece, std::string *error);
  // The buffer's memory given back, once Next has said the end (or before a Rewind): the
  // last piece handed over is then invalid.
  void Release();

  // After a pass: whether a NUL ended the text, and where.
  bool SawNul() const { return sawNul_; }
  size_t NulLine() const { return nulLine_; }
  // After the last pass, where a NUL ended it: the entry markers in the rest of the file
  // (up to the limit), which the host never reads. A regular file is read on to its end,
  // a stream (which may be endless) only a few MB further.
  uint64_t MarkersAfterNul();
  // Whether that count took in the whole rest of the input (to the limit): false when a
  // stream went on past what was read, and the count is then a lower bound.
  bool AfterNulComplete() const { return afterNulComplete_; }
  // The first bytes of the file (up to 4), for a byte-order mark or UTF-16.
  std::string_view Head() const { return head_; }
  // Whether reading stopped because the text went on past the limit.
  bool TooLarge() const { return tooLarge_; }
  // Whether the copy of an unseekable input could not be made or written (a full
  // temporary disk), and the errno that said why.
  bool SpoolFailed() const { return spoolErrno_ != 0; }
  int SpoolErrno() const { return spoolErrno_; }
  uint64_t Limit() const { return limit_; }

 private:
  bool Fill(std::string *error);  // reads one more block into buffer_
  size_t FindMarker(size_t from) const;

  size_t block_;
  uint64_t limit_;
  bool tooLarge_ = false;
  std::string path_;  // as given, for messages
  std::FILE *file_ = nullptr;
  std::FILE *spool_ = nullptr;  // the first pass's copy of an unseekable input
  bool spooling_ = false, fromSpool_ = false;
  int spoolErrno_ = 0;
  bool regular_ = false;   // a regular file, read twice; anything else is spooled
  bool afterNulComplete_ = true;
  uint64_t fileSize_ = 0;  // 0 where it cannot be known (a pipe)
  std::string buffer_;
  size_t start_ = 0;       // first byte of buffer_ not handed over yet
  size_t scanned_ = 0;     // bytes of buffer_ already searched for a marker
  uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
  size_t line_ = 1;
  bool eof_ = false, sawNul_ = false, first_ = true;
  size_t nulLine_ = 0;
  std::string afterNul_;        // the bytes after the NUL in the block that held it
  uint64_t afterNulOffset_ = 0;  // file offset of afterNul_[0]
  std::string head_;
};

}  // namespace quorvel::probe::lint
