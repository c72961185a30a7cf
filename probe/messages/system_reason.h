// system_reason.h - why the system refused: an errno (or a Windows error code) as a person
// reads it, in the language of this run.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include "messages/host_messages.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace quorvel::probe {

// The reasons met most often come from the catalog; any other is the C library's text
// (English: the probe never sets a locale, so that nothing else changes with it).
inline std::string ErrnoReason(int error) {
  switch (error) {
    case ENOENT: return Say(msg::kNoSuchFile);
    case EACCES: return Say(msg::kPermissionDenied);
    case EISDIR: return Say(msg::kIsADirectory);
    case ENOSPC: return Say(msg::kNoSpace);
    case EPIPE: return Say(msg::kBrokenPipe);
    case EIO: return Say(msg::kIoError);
    default: break;
  }
  const char *text = std::strerror(error);
  return text != nullptr ? std::string(text) : Say(msg::kSystemError, {std::to_string(error)});
}

#if defined(_WIN32)
// The same for what GetLastError says about a failed write.
inline std::string WindowsWriteReason(unsigned long code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Say(msg::kNoSpace);
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return Say(msg::kBrokenPipe);
    case ERROR_ACCESS_DENIED: return Say(msg::kPermissionDenied);
    default: return Say(msg::kSystemError, {std::to_string(code)});
  }
}
#endif

}  // namespace quorvel::probe
