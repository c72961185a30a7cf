// output_file.h - where --fix writes: a file that is never the list, written whole or not
// at all, or standard output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "fix/temporary_files.h"

namespace quorvel::probe::fix {

// Which file a name or a handle reaches: device and inode natively, volume serial and
// file index on Windows. Two names of one file (a link, a hard link, /dev/fd/N,
// /proc/self/fd/N, /dev/stdin) have the same identity.
struct FileIdentity {
  uint64_t volume = 0, index = 0;
  bool operator==(const FileIdentity &other) const { return volume == other.volume && index == other.index; }
};
// False when the file does not exist (a path) or its identity cannot be known.
bool IdentityOf(const std::string &path, FileIdentity *identity);
bool IdentityOf(std::FILE *file, FileIdentity *identity);

// Whether the path names the file standard output goes to (/dev/stdout, /dev/fd/1, the
// terminal it is, the file it was redirected to).
bool IsStandardOutput(const std::string &path);

// Whether the open file is a file on disk, which can be read again from its start (a
// pipe, a terminal or a device cannot).
bool IsDiskFile(std::FILE *file);

// Standard output for bytes: no line-end translation on Windows.
std::FILE *BinaryStandardOutput();

// FIXED as it is written: a temporary file beside it (in its own folder, so that the
// rename cannot cross file systems), moved over it only once complete. FIXED that is no
// file on disk (a device such as /dev/null, a named pipe) is written to directly, as
// nothing can be moved over it. A FIXED that is a symbolic link keeps it: its target is
// replaced.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  // False (errno set) when no file can be made there.
  bool Open(const std::string &path);
  std::FILE *file() const { return direct_ != nullptr ? direct_ : temporary_.file(); }
  // Whether FIXED is written to directly (no file on disk: it cannot be read back).
  bool direct() const { return direct_ != nullptr; }
  // Everything written reaches the disk and takes FIXED's place. False (errno set) when
  // it could not: FIXED then is as it was, and the temporary file is gone.
  bool Commit();
  // Nothing is written: the temporary file goes, FIXED is as it was.
  void Abandon();

 private:
  std::string target_;
  std::FILE *direct_ = nullptr;
  NamedTemporary temporary_;
};

}  // namespace quorvel::probe::fix
