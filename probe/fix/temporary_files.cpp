// temporary_files.cpp - temporary files and the handler that removes them on a signal.
#include "fix/temporary_files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "text/file_names.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel::probe::fix {
namespace {

// The registry the handler reads: fixed storage, as a handler may not allocate, and a
// flag per slot set only once its path is complete.
constexpr int kSlots = 8;
#if defined(_WIN32)
using PathChar = wchar_t;
#else
using PathChar = char;
#endif
constexpr size_t kLongestPath = 4096;
PathChar g_paths[kSlots][kLongestPath];
volatile std::sig_atomic_t g_used[kSlots];

int Register(const std::basic_string<PathChar> &path) {
  if (path.size() >= kLongestPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (g_used[i] != 0) continue;
    std::memcpy(g_paths[i], path.c_str(), (path.size() + 1) * sizeof(PathChar));
    g_used[i] = 1;
    return i;
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) g_used[slot] = 0;
}

void RemoveRegistered() {
  for (int i = 0; i < kSlots; ++i) {
    if (g_used[i] == 0) continue;
#if defined(_WIN32)
    DeleteFileW(g_paths[i]);
#else
    unlink(g_paths[i]);
#endif
  }
}

#if defined(_WIN32)

BOOL WINAPI OnConsoleControl(DWORD) {
  RemoveRegistered();
  return FALSE;  // and the next handler (the default one) ends the process
}

// A file opened so that it may be deleted while open (the handler's DeleteFileW), as
// the C run time's own _wfopen does not allow.
std::FILE *OpenShared(const std::wstring &path, DWORD flags) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE *file = _fdopen(descriptor, "w+b");
  if (file == nullptr) _close(descriptor);
  return file;
}

bool TemporaryName(const std::wstring &folder, std::wstring *name) {
  wchar_t where[MAX_PATH + 1], made[MAX_PATH + 1];
  std::wstring in = folder;
  if (in.empty()) {
    if (GetTempPathW(MAX_PATH + 1, where) == 0) return false;
    in = where;
  }
  if (GetTempFileNameW(in.c_str(), L"qvf", 0, made) == 0) {
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return false;
  }
  *name = made;
  return true;
}

#else

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

void OnSignal(int signal) {
  const int saved = errno;
  RemoveRegistered();
  errno = saved;
  // SA_RESETHAND made the action the default again: delivered once this returns.
  raise(signal);
}

// Signals held off while a file exists under a name not yet registered.
class HoldSignals {
 public:
  HoldSignals() {
    sigset_t all;
    sigemptyset(&all);
    for (int signal : kSignals) sigaddset(&all, signal);
    sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~HoldSignals() {
    const int saved = errno;
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
    errno = saved;
  }

 private:
  sigset_t previous_;
};

std::string TemporaryFolderPath() {
  const char *folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

#endif

}  // namespace

#if defined(_WIN32)

RemoveOnSignal::RemoveOnSignal() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }
RemoveOnSignal::~RemoveOnSignal() { SetConsoleCtrlHandler(OnConsoleControl, FALSE); }

std::FILE *NamedTemporary::Create(const std::string &folder, const std::string &) {
  std::wstring name;
  if (!TemporaryName(Utf8ToWide(folder), &name)) return nullptr;
  slot_ = Register(name);
  path_ = WideToUtf8(name);
  file_ = OpenShared(name, 0);
  if (file_ == nullptr) Remove();
  return file_;
}

bool NamedTemporary::Close(bool durable) {
  if (file_ == nullptr) return true;
  bool ok = std::fflush(file_) == 0 && (!durable || _commit(_fileno(file_)) == 0);
  const int saved = errno;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok && errno == 0) errno = saved;
  return ok;
}

void NamedTemporary::Remove() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!path_.empty()) DeleteFileW(Utf8ToWide(path_).c_str());
  Forget();
}

void NamedTemporary::UnlinkWhileOpen() {}

std::FILE *OpenScratch() {
  std::wstring name;
  if (!TemporaryName(L"", &name)) return nullptr;
  const int slot = Register(name);
  std::FILE *file = OpenShared(name, FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY);
  if (file == nullptr) DeleteFileW(name.c_str());
  Unregister(slot);
  return file;
}

std::string TemporaryFolder() {
  wchar_t where[MAX_PATH + 1];
  return GetTempPathW(MAX_PATH + 1, where) == 0 ? std::string("%TEMP%") : WideToUtf8(where);
}

#else

RemoveOnSignal::RemoveOnSignal() {
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    sigaction(kSignals[i], nullptr, &g_previous[i]);
    // What the parent chose to ignore (a background job's SIGINT, a SIGPIPE turned into
    // EPIPE) stays ignored.
    if (g_previous[i].sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESETHAND;
    sigaction(kSignals[i], &action, nullptr);
  }
}

RemoveOnSignal::~RemoveOnSignal() {
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    if (g_previous[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &g_previous[i], nullptr);
  }
}

std::FILE *NamedTemporary::Create(const std::string &folder, const std::string &prefix) {
  std::string name = (folder.empty() ? TemporaryFolderPath() : folder) + "/" + prefix + "XXXXXX";
  int descriptor = -1;
  {
    HoldSignals hold;
    descriptor = mkstemp(name.data());
    if (descriptor < 0) return nullptr;
    slot_ = Register(name);
  }
  path_ = name;
  file_ = fdopen(descriptor, "w+b");
  if (file_ == nullptr) {
    const int saved = errno;
    close(descriptor);
    Remove();
    errno = saved;
  }
  return file_;
}

bool NamedTemporary::Close(bool durable) {
  if (file_ == nullptr) return true;
  bool ok = std::fflush(file_) == 0 && (!durable || fsync(fileno(file_)) == 0);
  const int saved = errno;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok && saved != 0) errno = saved;
  return ok;
}

void NamedTemporary::Remove() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!path_.empty()) {
    const int saved = errno;
    unlink(path_.c_str());
    errno = saved;
  }
  Forget();
}

void NamedTemporary::UnlinkWhileOpen() {
  if (path_.empty()) return;
  unlink(path_.c_str());
  Forget();
}

std::FILE *OpenScratch() {
  std::string name = TemporaryFolderPath() + "/quorvel-fix-XXXXXX";
  int descriptor = -1;
  {
    HoldSignals hold;
    descriptor = mkstemp(name.data());
    if (descriptor < 0) return nullptr;
    unlink(name.c_str());
  }
  std::FILE *file = fdopen(descriptor, "w+b");
  if (file == nullptr) {
    const int saved = errno;
    close(descriptor);
    errno = saved;
  }
  return file;
}

std::string TemporaryFolder() { return TemporaryFolderPath(); }

#endif

void NamedTemporary::Forget() {
  Unregister(slot_);
  slot_ = -1;
  path_.clear();
}

}  // namespace quorvel::probe::fix
