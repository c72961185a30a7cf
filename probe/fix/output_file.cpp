// output_file.cpp - file identity and writing, by UTF-8 names (UTF-16 calls on Windows).
#include "fix/output_file.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "text/file_names.h"
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace quorvel::probe::fix {

#if defined(_WIN32)

namespace {

bool IdentityOf(const std::string &path, BY_HANDLE_FILE_INFORMATION *info) {
  const HANDLE file = CreateFileW(Utf8ToWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, info) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

bool SameFile(const std::string &a, const std::string &b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  if (!IdentityOf(a, &first) || !IdentityOf(b, &second)) return false;
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

std::FILE *OpenForWriting(const std::string &path) { return _wfopen(Utf8ToWide(path).c_str(), L"wb"); }

std::FILE *BinaryStandardOutput() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  return stdout;
}

std::FILE *OpenTemporary(std::string *path) {
  wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"qvf", 0, name) == 0) return nullptr;
  *path = WideToUtf8(name);
  return _wfopen(name, L"w+b");
}

void RemoveFile(const std::string &path) { DeleteFileW(Utf8ToWide(path).c_str()); }

#else

bool SameFile(const std::string &a, const std::string &b) {
  struct stat first, second;
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::FILE *OpenForWriting(const std::string &path) { return std::fopen(path.c_str(), "wb"); }

std::FILE *BinaryStandardOutput() { return stdout; }

std::FILE *OpenTemporary(std::string *path) {
  const char *folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/quorvel-fix-XXXXXX";
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) return nullptr;
  *path = name;
  std::FILE *file = fdopen(descriptor, "w+b");
  if (file == nullptr) close(descriptor);
  return file;
}

void RemoveFile(const std::string &path) { unlink(path.c_str()); }

#endif

}  // namespace quorvel::probe::fix
