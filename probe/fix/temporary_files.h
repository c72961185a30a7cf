// temporary_files.h - files --fix makes for its own use, none of which outlives the run.
//
// A run that ends on a failure, on SIGINT, SIGTERM, SIGHUP or SIGPIPE (Windows: Ctrl-C,
// Ctrl-Break, the console closing) leaves nothing behind: scratch files have no name at
// all (unlinked at once natively; deleted on close on Windows), and the few that must be
// opened again by name (the corrected list before it takes FIXED's place, the copy of a
// piped list, the copy checked after `--output -`) are registered here while they have
// one, so that the signal handler removes them before the process ends.
#pragma once

#include <cstdio>
#include <string>

namespace quorvel::probe::fix {

// While it lives, the signals above remove the registered files and then end the process
// as they would have (the default action, raised again).
class RemoveOnSignal {
 public:
  RemoveOnSignal();
  ~RemoveOnSignal();
  RemoveOnSignal(const RemoveOnSignal &) = delete;
  RemoveOnSignal &operator=(const RemoveOnSignal &) = delete;
};

// A named file registered for removal; its name is forgotten (and the file removed,
// unless Keep was called) when it goes.
class NamedTemporary {
 public:
  NamedTemporary() = default;
  ~NamedTemporary() { Remove(); }
  NamedTemporary(const NamedTemporary &) = delete;
  NamedTemporary &operator=(const NamedTemporary &) = delete;

  // A new empty file, open for writing and reading: in `folder` with a name starting with
  // `prefix`, or in the temporary folder when `folder` is empty. nullptr (errno set) when
  // none can be made.
  std::FILE *Create(const std::string &folder, const std::string &prefix);
  const std::string &path() const { return path_; }
  std::FILE *file() const { return file_; }
  // Closes the file; false (errno set) when what was buffered could not be written, or,
  // with `durable`, could not be made to reach the disk.
  bool Close(bool durable);
  // The file is gone under this name (renamed, or unlinked while open): nothing to remove.
  void Forget();
  // Natively: the name goes while the file stays open (and readable by whoever opened
  // it), so that nothing is left to remove. On Windows an open file keeps its name, and
  // it goes by Remove.
  void UnlinkWhileOpen();
  // Closes and removes the file.
  void Remove();

 private:
  std::string path_;
  std::FILE *file_ = nullptr;
  int slot_ = -1;
};

// A file for this run's own bytes that nothing can leave behind, in the temporary folder
// (TMPDIR natively); nullptr (errno set) when none can be made.
std::FILE *OpenScratch();

// The temporary folder as a message names it (natively TMPDIR, else /tmp).
std::string TemporaryFolder();

}  // namespace quorvel::probe::fix
