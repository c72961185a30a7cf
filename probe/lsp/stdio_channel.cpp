// stdio_channel.cpp - poll() natively; on Windows a pipe is peeked (WaitForSingleObject
// says nothing useful of an anonymous pipe) and a file or console read as it comes.
#include "lsp/stdio_channel.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>
#endif

namespace quorvel::probe::lsp {
namespace {
constexpr size_t kChunk = 1 << 16;
}

#if defined(_WIN32)

StdioChannel::StdioChannel() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

ReadStatus StdioChannel::Read(int timeoutMs, std::string *out) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return ReadStatus::kClosed;
  char buffer[kChunk];
  DWORD got = 0;
  if (GetFileType(input) == FILE_TYPE_PIPE) {
    const ULONGLONG start = GetTickCount();
    for (;;) {
      DWORD available = 0;
      if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) return ReadStatus::kClosed;
      if (available > 0) break;
      const ULONGLONG waited = GetTickCount() - start;
      if (timeoutMs >= 0 && waited >= static_cast<ULONGLONG>(timeoutMs)) return ReadStatus::kTimeout;
      // A pipe signals nothing to wait on; a short sleep keeps the idle server cheap.
      Sleep(timeoutMs >= 0 && static_cast<ULONGLONG>(timeoutMs) - waited < 10
                ? static_cast<DWORD>(static_cast<ULONGLONG>(timeoutMs) - waited) : 10);
    }
  } else if (timeoutMs >= 0 && WaitForSingleObject(input, static_cast<DWORD>(timeoutMs)) == WAIT_TIMEOUT) {
    return ReadStatus::kTimeout;
  }
  if (!ReadFile(input, buffer, sizeof buffer, &got, nullptr) || got == 0) return ReadStatus::kClosed;
  out->append(buffer, got);
  return ReadStatus::kData;
}

bool StdioChannel::Write(std::string_view bytes) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    DWORD wrote = 0;
    const DWORD chunk = static_cast<DWORD>(bytes.size() < kChunk ? bytes.size() : kChunk);
    if (!WriteFile(output, bytes.data(), chunk, &wrote, nullptr) || wrote == 0) return false;
    bytes.remove_prefix(wrote);
  }
  return true;
}

#else

StdioChannel::StdioChannel() { std::signal(SIGPIPE, SIG_IGN); }

ReadStatus StdioChannel::Read(int timeoutMs, std::string *out) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return ReadStatus::kTimeout;
    break;
  }
  char buffer[kChunk];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return ReadStatus::kClosed;
    out->append(buffer, static_cast<size_t>(got));
    return ReadStatus::kData;
  }
}

bool StdioChannel::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

#endif

}  // namespace quorvel::probe::lsp
