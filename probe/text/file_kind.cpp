// file_kind.cpp - the system's own answer (fstat), not a seek to the end.
#include "text/file_kind.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace quorvel::probe {

FileKind KindOf(std::FILE *file) {
  FileKind kind;
#if defined(_WIN32)
  struct _stati64 status;
  if (_fstati64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG) {
#else
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode)) {
#endif
    kind.regular = true;
    kind.size = status.st_size > 0 ? static_cast<uint64_t>(status.st_size) : 0;
  }
  return kind;
}

}  // namespace quorvel::probe
