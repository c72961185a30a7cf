// output_file.cpp - file identity and writing FIXED whole, by UTF-8 names (UTF-16 calls
// on Windows).
#include "fix/output_file.h"

#include <cerrno>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "text/file_names.h"
#else
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

namespace quorvel::probe::fix {

#if defined(_WIN32)

namespace {

bool IdentityOfHandle(HANDLE handle, FileIdentity *identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &info) == 0) return false;
  identity->volume = info.dwVolumeSerialNumber;
  identity->index = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return true;
}

// A handle that reads nothing, only what the file is.
HANDLE OpenToLookAt(const std::string &path) {
  return CreateFileW(Utf8ToWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

}  // namespace

bool IdentityOf(const std::string &path, FileIdentity *identity) {
  const HANDLE file = OpenToLookAt(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = IdentityOfHandle(file, identity);
  CloseHandle(file);
  return known;
}

bool IdentityOf(std::FILE *file, FileIdentity *identity) {
  return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), identity);
}

bool IsStandardOutput(const std::string &path) {
  FileIdentity out, named;
  return IdentityOfHandle(GetStdHandle(STD_OUTPUT_HANDLE), &out) && IdentityOf(path, &named) && out == named;
}

bool IsDiskFile(std::FILE *file) {
  return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) == FILE_TYPE_DISK;
}

std::FILE *BinaryStandardOutput() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  return stdout;
}

bool OutputFile::Open(const std::string &path) {
  target_ = path;
  const HANDLE existing = OpenToLookAt(path);
  if (existing != INVALID_HANDLE_VALUE) {
    const bool disk = GetFileType(existing) == FILE_TYPE_DISK;
    CloseHandle(existing);
    if (!disk) {
      direct_ = _wfopen(Utf8ToWide(path).c_str(), L"wb");
      return direct_ != nullptr;
    }
  }
  const size_t slash = path.find_last_of("\\/:");
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  return temporary_.Create(folder, "") != nullptr;
}

bool OutputFile::Commit() {
  if (direct_ != nullptr) {
    const bool ok = std::fflush(direct_) == 0;
    const int saved = errno;
    const bool closed = std::fclose(direct_) == 0;
    direct_ = nullptr;
    if (!ok) errno = saved;
    return ok && closed;
  }
  if (!temporary_.Close(true)) {
    const int saved = errno;
    temporary_.Remove();
    errno = saved;
    return false;
  }
  // MOVEFILE_REPLACE_EXISTING (Windows NT): the old FIXED stays whole until the new one
  // takes its name.
  if (MoveFileExW(Utf8ToWide(temporary_.path()).c_str(), Utf8ToWide(target_).c_str(), MOVEFILE_REPLACE_EXISTING) ==
      0) {
    const int saved = ErrnoOf(GetLastError());
    temporary_.Remove();
    errno = saved;
    return false;
  }
  temporary_.Forget();
  return true;
}

#else

namespace {

bool FromStat(const struct stat &status, FileIdentity *identity) {
  identity->volume = static_cast<uint64_t>(status.st_dev);
  identity->index = static_cast<uint64_t>(status.st_ino);
  return true;
}

}  // namespace

bool IdentityOf(const std::string &path, FileIdentity *identity) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && FromStat(status, identity);
}

bool IdentityOf(std::FILE *file, FileIdentity *identity) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && FromStat(status, identity);
}

bool IsStandardOutput(const std::string &path) {
  struct stat out, named;
  return fstat(STDOUT_FILENO, &out) == 0 && stat(path.c_str(), &named) == 0 && out.st_dev == named.st_dev &&
         out.st_ino == named.st_ino;
}

bool IsDiskFile(std::FILE *file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

std::FILE *BinaryStandardOutput() { return stdout; }

bool OutputFile::Open(const std::string &path) {
  target_ = path;
  struct stat status;
  const bool exists = stat(path.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    direct_ = std::fopen(path.c_str(), "wb");
    return direct_ != nullptr;
  }
  // A link keeps pointing where it did: its target takes the new content.
  struct stat link;
  if (exists && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char *resolved = realpath(path.c_str(), nullptr)) {
      target_ = resolved;
      std::free(resolved);
    }
  }
  const size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // Named after FIXED where that leaves the name within the longest a folder takes.
  std::FILE *file = temporary_.Create(folder, name.size() > 200 ? ".quorvel-" : "." + name + ".quorvel-");
  if (file == nullptr) return false;
  // The new FIXED has the old one's permissions, or a new file's (mkstemp's are 0600).
  mode_t mode = exists ? status.st_mode & 07777 : 0;
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fileno(file), mode);
  return true;
}

bool OutputFile::Commit() {
  if (direct_ != nullptr) {
    const bool ok = std::fflush(direct_) == 0;
    const int saved = errno;
    const bool closed = std::fclose(direct_) == 0;
    direct_ = nullptr;
    if (!ok) errno = saved;
    return ok && closed;
  }
  if (!temporary_.Close(true)) {
    const int saved = errno;
    temporary_.Remove();
    errno = saved;
    return false;
  }
  if (std::rename(temporary_.path().c_str(), target_.c_str()) != 0) {
    const int saved = errno;
    temporary_.Remove();
    errno = saved;
    return false;
  }
  temporary_.Forget();
  return true;
}

#endif

void OutputFile::Abandon() {
  if (direct_ != nullptr) std::fclose(direct_);
  direct_ = nullptr;
  temporary_.Remove();
}

}  // namespace quorvel::probe::fix
