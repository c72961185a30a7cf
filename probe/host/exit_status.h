// exit_status.h - the probe's exit statuses, the same for the table, CSV, JSON and --lint,
// and the one message a failed write gets.
#pragma once

#include <string>

#include "messages/host_messages.h"
#include "text/utf8_output.h"

namespace quorvel::probe {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFound = 1;        // --check, --crc, --diff, --lint found something
inline constexpr int kExitUsage = 2;        // the arguments were refused
inline constexpr int kExitUnavailable = 3;  // the list could not be read, or the plug-in loaded
inline constexpr int kExitWriteFailed = 4;  // the output could not be written
// Ctrl-C: what a shell reports for a program that SIGINT stopped, and what Windows gives
// a console program that Ctrl-C ended (STATUS_CONTROL_C_EXIT), so that a script that
// runs the probe tells an interrupted run from a finished one the usual way.
#if defined(_WIN32)
inline constexpr int kExitInterrupted = static_cast<int>(0xC000013AU);
#else
inline constexpr int kExitInterrupted = 128 + 2;
#endif

// Says on standard error why the output could not be written; returns kExitWriteFailed.
inline int OutputFailed() {
  WriteUtf8(Stream::Err, "quorvel-probe: " + Say(msg::kCannotWrite, {LastWriteFailure()}) + "\n");
  return kExitWriteFailed;
}

}  // namespace quorvel::probe
