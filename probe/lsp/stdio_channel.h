// stdio_channel.h - the server's standard input and output as raw bytes, with a wait
// that can time out, so that a debounced check runs once the client falls quiet.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::probe::lsp {

enum class ReadStatus { kData, kTimeout, kClosed };

class StdioChannel {
 public:
  // Puts both streams in binary mode (on Windows text mode would rewrite CR LF) and keeps
  // a client that vanished from ending the process by a signal on the next write.
  StdioChannel();
  // Waits up to timeoutMs (negative: without a limit) for input; appends what came.
  // A read error counts as closed: nothing more can come.
  ReadStatus Read(int timeoutMs, std::string *out);
  // False when the client is gone.
  bool Write(std::string_view bytes);
};

}  // namespace quorvel::probe::lsp
