// system_reason.h - why the system refused: an errno (or a Windows error code) as a person
// reads it, in the language of this run.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include "messages/host_messages.h"
#include "text/cp932_to_utf8.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace quorvel::probe {

// The reasons a list, a plug-in or an output meets come from the catalog, so that a
// Japanese message never ends in English; any other is the C library's text (English: the
// probe never sets a locale, so that nothing else changes with it), as UTF-8.
inline std::string ErrnoReason(int error) {
  switch (error) {
    case ENOENT: return Say(msg::kNoSuchFile);
    case EACCES: return Say(msg::kPermissionDenied);
    case EPERM: return Say(msg::kNotPermitted);
    case EISDIR: return Say(msg::kIsADirectory);
    case ENOTDIR: return Say(msg::kNotADirectory);
    case ENOSPC: return Say(msg::kNoSpace);
    case EROFS: return Say(msg::kReadOnlyFileSystem);
    case EPIPE: return Say(msg::kBrokenPipe);
    case EIO: return Say(msg::kIoError);
    case EEXIST: return Say(msg::kFileExists);
    case EBUSY: return Say(msg::kBusy);
    case EMFILE:
    case ENFILE: return Say(msg::kTooManyOpenFiles);
    case ENAMETOOLONG: return Say(msg::kNameTooLong);
    case EFBIG: return Say(msg::kFileTooLarge);
    case ESPIPE: return Say(msg::kIllegalSeek);
    case EINVAL: return Say(msg::kInvalidArgument);
    case ENOMEM: return Say(msg::kOutOfMemory);
    case ENODEV:
    case ENXIO: return Say(msg::kNoDevice);
#if defined(ELOOP)
    case ELOOP: return Say(msg::kTooManyLinks);
#endif
#if defined(ETXTBSY)
    case ETXTBSY: return Say(msg::kBusy);
#endif
#if defined(EDQUOT)
    case EDQUOT: return Say(msg::kQuotaExceeded);
#endif
    default: break;
  }
  const char *text = std::strerror(error);
  return text != nullptr ? SystemTextToUtf8(text) : Say(msg::kSystemError, {std::to_string(error)});
}

#if defined(_WIN32)
// The same for what GetLastError says; nothing for a code the catalog does not hold.
inline std::string WindowsReasonOrEmpty(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_MOD_NOT_FOUND: return Say(msg::kNoSuchFile);
    case ERROR_ACCESS_DENIED: return Say(msg::kPermissionDenied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return Say(msg::kBusy);
    case ERROR_WRITE_PROTECT: return Say(msg::kReadOnlyFileSystem);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Say(msg::kNoSpace);
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return Say(msg::kBrokenPipe);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return Say(msg::kInvalidName);
    case ERROR_FILENAME_EXCED_RANGE: return Say(msg::kNameTooLong);
    case ERROR_DIRECTORY: return Say(msg::kNotADirectory);
    case ERROR_NOT_READY: return Say(msg::kNotReady);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return Say(msg::kFileExists);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return Say(msg::kOutOfMemory);
    case ERROR_TOO_MANY_OPEN_FILES: return Say(msg::kTooManyOpenFiles);
    default: return std::string();
  }
}

inline std::string WindowsWriteReason(unsigned long code) {
  std::string reason = WindowsReasonOrEmpty(code);
  return reason.empty() ? Say(msg::kSystemError, {std::to_string(code)}) : reason;
}
#endif

}  // namespace quorvel::probe
