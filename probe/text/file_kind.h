// file_kind.h - whether an open file is a regular file, and its size then.
//
// Only a regular file has a size to trust and reads the same bytes twice: a pipe, a
// terminal or a device such as /dev/zero or /dev/urandom may seek "successfully" and still
// be endless or give other bytes on a second reading, so readers treat them as streams.
#pragma once

#include <cstdint>
#include <cstdio>

namespace quorvel::probe {

struct FileKind {
  bool regular = false;
  uint64_t size = 0;  // meaningful only for a regular file
};

FileKind KindOf(std::FILE *file);

}  // namespace quorvel::probe
