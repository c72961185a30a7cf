// list_stream.cpp - blocks in, entries out.
#include "lint/list_stream.h"

#include "messages/host_messages.h"
#include "messages/lint_messages.h"
#include "messages/system_reason.h"
#include "text/file_kind.h"
#include "text/file_names.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace quorvel::probe::lint {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

namespace m = msg::lint;

// The system's reason for the last failure, in the user's language.
std::string SystemError() { return ErrnoReason(errno != 0 ? errno : EIO); }

// The bytes Head() keeps: enough for any byte-order mark and two UTF-16 units.
constexpr size_t kHeadSize = 4;
// A piece this large is read into room for the whole rest of the file.
constexpr size_t kLargePiece = size_t{16} << 20;
// How far past a NUL a stream is read to count the entries it hides: a stream has no size
// to stop at and may never end (/dev/zero, a pipe that never closes), and the count is a
// footnote to the NUL's error, never worth keeping the doctor for.
constexpr uint64_t kStreamLookAhead = uint64_t{8} << 20;

}  // namespace

bool IsMarkerAt(std::string_view text, size_t i) {
  static constexpr char kMarker[] = "<GAME>";
  if (i + 6 > text.size()) return false;
  for (size_t k = 1; k < 6; ++k) {
    if (Upper(text[i + k]) != kMarker[k]) return false;
  }
  return true;
}

size_t CountLineBreaks(std::string_view text) {
  // Most lists end their lines with LF alone: then a count of one byte is all it takes.
  if (std::memchr(text.data(), '\r', text.size()) == nullptr) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  size_t breaks = 0;
  const char *p = text.data(), *end = p + text.size();
  for (; p < end; ++p) {
    if (*p == '\n') ++breaks;
    else if (*p == '\r' && (p + 1 == end || p[1] != '\n')) ++breaks;
  }
  return breaks;
}

size_t LineAt(std::string_view text, size_t first, size_t pos) {
  return first + CountLineBreaks(text.substr(0, pos));
}

namespace {

// A temporary file that no one else can open and that nothing leaves behind: natively
// made in $TMPDIR (std::tmpfile ignores it) and unlinked at once; on Windows the C run
// time's own.
std::FILE *OpenSpool() {
#if defined(_WIN32)
  return std::tmpfile();
#else
  const char *folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/quorvel-spool-XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) return nullptr;
  unlink(name.c_str());
  std::FILE *file = fdopen(fd, "w+b");
  if (file == nullptr) {
    const int saved = errno;
    close(fd);
    errno = saved;
  }
  return file;
#endif
}

}  // namespace

ListStream::~ListStream() {
  if (file_ != nullptr && file_ != stdin) std::fclose(file_);
  if (spool_ != nullptr) std::fclose(spool_);
}

bool ListStream::Open(const std::string &path, std::string *error) {
  path_ = path;
  file_ = OpenForReading(path);
  if (file_ == nullptr) {
    *error = Say(msg::kCannotOpen, {path, SystemError()});
    return false;
  }
  // Only a regular file is read twice. Anything else (a pipe, a terminal, a device such
  // as /dev/zero, which seeks without complaint but never ends) is read once and kept for
  // the second pass.
  const FileKind kind = KindOf(file_);
  if (kind.regular && std::fseek(file_, 0, SEEK_SET) == 0) {
    regular_ = true;
    fileSize_ = kind.size;
  } else {
    fileSize_ = 0;
    errno = 0;
    spool_ = OpenSpool();
    if (spool_ == nullptr) {
      spoolErrno_ = errno != 0 ? errno : EIO;
      *error = Say(m::kCannotMakeTemporary, {SystemError()});
      return false;
    }
    spooling_ = true;
  }
  return true;
}

std::FILE *OpenScratchFile() { return OpenSpool(); }

bool ListStream::Adopt(std::FILE *file, std::string *error) {
  file_ = file;
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long size = std::ftell(file_);
    fileSize_ = size > 0 ? static_cast<uint64_t>(size) : 0;
  }
  if (std::fseek(file_, 0, SEEK_SET) != 0) {
    *error = "cannot read the temporary file: " + SystemError();
    return false;
  }
  return true;
}

void ListStream::Release() {
  bufferOffset_ += buffer_.size();
  scanned_ = 0;
  start_ = 0;
  std::string().swap(buffer_);
}

bool ListStream::Rewind(std::string *error) {
  std::FILE *from = file_;
  if (spooling_) {
    from = spool_;
    spooling_ = false;
    fromSpool_ = true;
    if (std::fflush(spool_) != 0) {
      spoolErrno_ = errno != 0 ? errno : EIO;
      *error = Say(m::kCannotWriteTemporary, {SystemError()});
      return false;
    }
  }
  if (std::fseek(from, 0, SEEK_SET) != 0) {
    *error = Say(m::kCannotReadAgain, {SystemError()});
    return false;
  }
  buffer_.clear();
  start_ = scanned_ = 0;
  bufferOffset_ = 0;
  line_ = 1;
  eof_ = sawNul_ = false;
  first_ = true;
  nulLine_ = 0;
  afterNul_.clear();
  return true;
}

bool ListStream::Fill(std::string *error) {
  // Drop what has been handed over; what is left is the entry being read.
  if (start_ > 0) {
    buffer_.erase(0, start_);
    bufferOffset_ += start_;
    scanned_ -= start_;
    start_ = 0;
  }
  const size_t had = buffer_.size();
  // An entry that keeps growing (a value of hundreds of MB) would otherwise be copied at
  // each doubling, old and new buffer alive at once: where the file's size is known, the
  // room for the rest of it is taken once. Only what is read is ever touched.
  if (had >= kLargePiece && had + block_ > buffer_.capacity() && fileSize_ > bufferOffset_) {
    buffer_.reserve(static_cast<size_t>(std::min<uint64_t>(fileSize_ - bufferOffset_, limit_) + block_ + kHeadSize));
  }
  // The first read takes in the whole head, even where a NUL comes before its end: a
  // UTF-16 list has one in its second byte.
  const size_t want = bufferOffset_ + had < kHeadSize ? std::max(block_, kHeadSize) : block_;
  buffer_.resize(had + want);
  std::FILE *from = fromSpool_ ? spool_ : file_;
  const size_t got = std::fread(&buffer_[had], 1, want, from);
  buffer_.resize(had + got);
  // No host can hold a list this large, and an endless input without a NUL ends here. The
  // rule is the table's (ReadListFile): the text before the first NUL may not pass it.
  const void *nulInBlock = std::memchr(&buffer_[had], '\0', got);
  const uint64_t textEnd =
      bufferOffset_ + (nulInBlock != nullptr ? static_cast<size_t>(static_cast<const char *>(nulInBlock) - buffer_.data())
                                             : buffer_.size());
  if (textEnd > limit_) {
    *error = "the list is larger than the limit";  // the command says it in the user's language
    tooLarge_ = true;
    return false;
  }
  if (got < want) {
    if (std::ferror(from)) {
      *error = Say(msg::kCannotRead, {path_, SystemError()});
      return false;
    }
    eof_ = true;
  }
  if (spooling_ && got > 0 && std::fwrite(&buffer_[had], 1, got, spool_) != got) {
    // A full temporary disk: the list itself was read well.
    spoolErrno_ = errno != 0 ? errno : EIO;
    *error = Say(m::kCannotWriteTemporary, {SystemError()});
    return false;
  }
  if (head_.size() < kHeadSize && bufferOffset_ == 0) head_ = buffer_.substr(0, kHeadSize);
  // The host's text ends at the first NUL: nothing after it is ever read.
  const void *nul = std::memchr(buffer_.data() + had, '\0', got);
  if (nul != nullptr) {
    const size_t at = static_cast<size_t>(static_cast<const char *>(nul) - buffer_.data());
    sawNul_ = true;
    afterNul_.assign(buffer_, at + 1, std::string::npos);
    afterNulOffset_ = bufferOffset_ + at + 1;
    buffer_.resize(at);
    eof_ = true;
  }
  return true;
}

uint64_t CountMarkers(std::string_view text) {
  uint64_t count = 0;
  for (size_t i = text.find('<'); i != std::string_view::npos && i + 6 <= text.size(); i = text.find('<', i + 1)) {
    if (IsMarkerAt(text, i)) ++count;
  }
  return count;
}

uint64_t ListStream::MarkersAfterNul() {
  afterNulComplete_ = true;
  if (!sawNul_) return 0;
  // What followed the NUL in its block, then the rest of the input itself (a pipe's spool
  // ends with that block). A marker may straddle two blocks: the last five bytes of one
  // are searched again with the next, where a marker can only begin. A regular file is
  // read to the size it had when opened (it may be growing), never past the limit; a
  // stream only a little way on.
  const uint64_t end = regular_ ? std::min(fileSize_, limit_) : std::min(limit_, afterNulOffset_ + kStreamLookAhead);
  std::string window = std::move(afterNul_);
  uint64_t offset = afterNulOffset_;
  uint64_t count = 0;
  std::string block(block_, '\0');
  for (;;) {
    if (offset + window.size() >= end) {
      if (offset < end) window.resize(static_cast<size_t>(end - offset));
      else window.clear();
      count += CountMarkers(window);
      break;
    }
    count += CountMarkers(window);
    const size_t keep = std::min<size_t>(window.size(), 5);
    offset += window.size() - keep;
    window.erase(0, window.size() - keep);
    const uint64_t room = end - (offset + window.size());
    const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), room));
    const size_t got = file_ == nullptr ? 0 : std::fread(&block[0], 1, want, file_);
    if (got == 0) return count;  // the input ended: every entry it holds is counted
    window.append(block, 0, got);
  }
  // A stream that goes on past what was read hides at least these.
  if (!regular_ && end < limit_) {
    char next;
    afterNulComplete_ = file_ == nullptr || std::fread(&next, 1, 1, file_) != 1;
  }
  return count;
}

size_t ListStream::FindMarker(size_t from) const {
  const std::string_view text(buffer_);
  for (size_t i = from; i < text.size(); ++i) {
    const void *lt = std::memchr(text.data() + i, '<', text.size() - i);
    if (lt == nullptr) return std::string::npos;
    i = static_cast<size_t>(static_cast<const char *>(lt) - text.data());
    if (IsMarkerAt(text, i)) return i;
  }
  return std::string::npos;
}

bool ListStream::Next(Piece *piece, std::string *error) {
  if (!first_ && start_ >= buffer_.size() && eof_) return false;
  // A piece ends where the next marker begins: search past this piece's own marker.
  for (;;) {
    const size_t searchFrom = std::max(scanned_, start_ + (first_ ? 0 : 1));
    const size_t marker = FindMarker(searchFrom);
    if (marker != std::string::npos && (marker > start_ || first_)) {
      piece->text = std::string_view(buffer_).substr(start_, marker - start_);
      break;
    }
    // Keep the last five bytes unsearched: a marker may begin there.
    scanned_ = buffer_.size() > 5 ? std::max(searchFrom, buffer_.size() - 5) : searchFrom;
    if (eof_) {
      piece->text = std::string_view(buffer_).substr(start_);
      break;
    }
    if (!Fill(error)) return false;
  }
  piece->offset = bufferOffset_ + start_;
  piece->line = line_;
  piece->marked = !first_ && IsMarkerAt(buffer_, start_);  // the text before the first marker has none
  first_ = false;
  line_ += CountLineBreaks(piece->text);
  start_ += piece->text.size();
  scanned_ = start_;
  if (sawNul_ && start_ >= buffer_.size()) nulLine_ = line_;
  return true;
}

}  // namespace quorvel::probe::lint
