// host_buffer.h - the host's output buffer, watched: canary bytes after outSize and a
// record of whether anything at all was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/plugin_library.h"

namespace quorvel::test {

class HostBuffer {
 public:
  static constexpr unsigned char kFill = 0xCD;
  static constexpr size_t kCanaryBytes = 32;

  // A buffer of outSize bytes (at least one byte is allocated so *out is never null),
  // followed by canary bytes; every byte starts as kFill.
  explicit HostBuffer(int32_t outSize);

  char **out() { return &pointer_; }
  int32_t outSize() const { return outSize_; }
  // The bytes before the first NUL inside outSize (all of them if there is none).
  std::string Text() const;
  bool Untouched() const;      // not one byte changed, canaries included
  bool CanariesIntact() const; // nothing written past outSize

 private:
  int32_t outSize_;
  std::vector<unsigned char> bytes_;
  char *pointer_;
};

// What one getter call did to the host.
struct Call {
  int32_t result;
  std::string text;   // meaningful when something was written
  bool untouched;     // the buffer is exactly as it was
  bool canariesIntact;
};

Call CallGetter(QuorvelFieldGetter getter, const std::string &list, const char *crc,
                int32_t crcKind, int32_t outSize);
Call CallString(QuorvelStringGetter getter, int32_t outSize);

// Checks the host-facing rules common to every text result and returns a description of
// what went wrong (empty when the call behaved): a negative result or a size query
// writes nothing; a fetch writes exactly `result` bytes and a NUL; nothing is ever
// written past outSize.
std::string CheckCopyRule(const Call &call, int32_t outSize);

}  // namespace quorvel::test
