// lint_command.cpp - the list doctor's reading, printing and exit status.
#include "lint/lint_command.h"

#include <cstdlib>

#include "formats/diagnostic_writer.h"
#include "host/exit_status.h"
#include "host/list_scan.h"
#include "lint/lint_codes.h"
#include "lint/lint_diagnostics.h"
#include "messages/host_messages.h"
#include "messages/lint_messages.h"
#include "messages/system_reason.h"
#include "text/cp932_to_utf8.h"
#include "text/terminal_text.h"
#include "text/utf8_output.h"

namespace quorvel::probe {
namespace m = msg::lint;
namespace {

constexpr int kExitClean = kExitDone, kExitUnreadable = kExitUnavailable;

// Paths as the system gave them: natively mostly UTF-8, on Windows the ANSI code page.
std::string ShownPath(const std::string &path) { return TerminalText(path); }

}  // namespace

std::string LintChecksHelp() {
  std::string text = Say(m::kChecksHeading);
  for (size_t i = 0; i < static_cast<size_t>(lint::Check::kCount); ++i) {
    const lint::CheckInfo &info = lint::InfoOf(static_cast<lint::Check>(i));
    std::string code = info.code;
    code.resize(22, ' ');
    text += "  " + code + (info.error ? "error    " : "warning  ") + Say(info.help) + "\n";
  }
  return text;
}

int RunLint(const Options &options) {
  lint::LintSettings settings;
  for (const std::string &code : options.lintIgnore) {
    const auto check = lint::CheckNamed(code);
    if (!check) {
      WriteUtf8(Stream::Err, Say(m::kUnknownCode, {TerminalText(code)}));
      return kExitUsage;
    }
    settings.ignored.insert(*check);
  }
  const std::string shownName = ShownPath(options.listPath);
  lint::FileSource source(size_t{1} << 20, kListSizeLimit);
  std::string error;
  // Where the spool goes, as a message names it (natively; on Windows the system's own).
  auto spoolFailed = [&] {
#if defined(_WIN32)
    const std::string where = Say(m::kSystemTempFolder);
#else
    const char *folder = std::getenv("TMPDIR");
    const std::string where = ShownPath(folder != nullptr && *folder != '\0' ? folder : "/tmp");
#endif
    WriteUtf8(Stream::Err, Say(m::kSpoolError, {where, ErrnoReason(source.SpoolErrno())}));
    return kExitUnreadable;
  };
  if (!source.Open(options.listPath, &error)) {
    if (source.SpoolFailed()) return spoolFailed();
    WriteUtf8(Stream::Err, Say(m::kReadError, {ShownPath(error)}));
    return kExitUnreadable;
  }
  // Printed as found, a block at a time: nothing waits for the end of the list.
  const std::unique_ptr<DiagnosticWriter> writer =
      MakeDiagnosticWriter(options.diagnosticFormat, {options.listPath, shownName});
  // The tag-jump lines go to the editors that read them in the console's code page.
  auto write = options.diagnosticFormat == DiagnosticFormat::kMsvc ? WriteInConsoleCodePage : WriteUtf8;
  std::string out = writer->Begin();
  bool written = true;
  auto emit = [&](const lint::Diagnostic &diagnostic) {
    if (!written) return;
    out += writer->Write(diagnostic);
    if (out.size() >= (1u << 16)) {
      written = write(Stream::Out, out);
      out.clear();
    }
  };
  lint::LintCounts counts;
  if (!lint::Lint(source, settings, emit, &counts, &error)) {
    if (written) write(Stream::Out, out);
    if (source.SpoolFailed()) return spoolFailed();
    if (source.TooLarge()) {
      WriteUtf8(Stream::Err, "quorvel-probe: " + Say(msg::kListTooLarge, {shownName, std::to_string(source.Limit() >> 20)}) + "\n");
    } else {
      WriteUtf8(Stream::Err, Say(m::kReadError, {ShownPath(error)}));
    }
    return kExitUnreadable;
  }
  if (written) written = write(Stream::Out, out + writer->End(counts));
  if (!written) return OutputFailed();  // with the system's reason, as the table's output says it
  const std::string ignored =
      counts.ignored == 0 ? std::string() : Say(m::kSummaryIgnored, {std::to_string(counts.ignored)});
  auto count = [](size_t n, const Message &one, const Message &many) {
    return Say(ForCount(n, one, many), {std::to_string(n)});
  };
  const std::string entries = count(counts.entries, m::kOneEntry, m::kEntries);
  if (counts.errors + counts.warnings == 0) {
    WriteUtf8(Stream::Err, Say(m::kSummaryClean, {shownName, entries + ignored}));
  } else {
    WriteUtf8(Stream::Err, Say(m::kSummary, {shownName, count(counts.errors, m::kOneError, m::kErrors),
                                             count(counts.warnings, m::kOneWarning, m::kWarnings), entries, ignored}));
  }
  const bool fails = counts.errors > 0 || (!options.lintFailOnErrorsOnly && counts.warnings > 0);
  return fails ? kExitFound : kExitClean;
}

}  // namespace quorvel::probe
