// fix_command.cpp - reading, correcting, writing, showing and judging what is left.
#include "fix/fix_command.h"

#include <cerrno>
#include <cstring>

#include "fix/list_fixer.h"
#include "fix/output_file.h"
#include "fix/unified_diff.h"
#include "host/exit_status.h"
#include "host/list_scan.h"
#include "lint/lint_codes.h"
#include "lint/lint_diagnostics.h"
#include "lint/lint_text.h"
#include "lookup/value_handover.h"
#include "messages/fix_messages.h"
#include "messages/host_messages.h"
#include "messages/lint_messages.h"
#include "text/cp932_to_utf8.h"
#include "text/file_names.h"
#include "text/utf8_output.h"

namespace quorvel::probe {
namespace m = msg::fix;
namespace {

constexpr size_t kFlushAt = size_t{1} << 16;

// Bytes to a file, a block at a time; the first failure is kept.
class ByteSink {
 public:
  explicit ByteSink(std::FILE *file) : file_(file) {}
  void Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
  }
  bool Flush() {
    if (ok_ && !buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      ok_ = false;
      error_ = std::strerror(errno);
    }
    buffer_.clear();
    if (ok_ && std::fflush(file_) != 0) {
      ok_ = false;
      error_ = std::strerror(errno);
    }
    return ok_;
  }
  bool ok() const { return ok_; }
  const std::string &error() const { return error_; }

 private:
  std::FILE *file_;
  std::string buffer_;
  bool ok_ = true;
  std::string error_;
};

// A line of the list as the diff shows it: UTF-8, whichever encoding the list is in.
std::string ShowLine(std::string_view line, bool listUtf8) {
  const bool validUtf8 = lint::FirstInvalidUtf8(line) == std::string_view::npos;
  if (lookup::IsAscii(line) || (validUtf8 && listUtf8)) return std::string(line);
  if (validUtf8) {
    // A code-page-932 list's line that reads as UTF-8 and not as code page 932 is a value
    // saved in the other encoding.
    const std::string cp932 = Cp932ToUtf8(line);
    return cp932.find("\xEF\xBF\xBD") == std::string::npos ? cp932 : std::string(line);
  }
  return Cp932ToUtf8(line);
}

// The bytes after a NUL, which the host never reads: copied as they are.
bool CopyRest(const std::string &path, uint64_t from, ByteSink *out, ByteSink *spool) {
  std::FILE *file = OpenForReading(path);
  if (file == nullptr) return false;
  bool ok = std::fseek(file, static_cast<long>(from), SEEK_SET) == 0;
  char block[1 << 15];
  while (ok) {
    const size_t got = std::fread(block, 1, sizeof block, file);
    out->Write(std::string_view(block, got));
    if (spool != nullptr) spool->Write(std::string_view(block, got));
    if (got < sizeof block) {
      ok = !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  return ok;
}

std::string Count(size_t n, const Message &one, const Message &many) { return Say(ForCount(n, one, many), {std::to_string(n)}); }

}  // namespace

int RunFix(const Options &options) {
  lint::LintSettings settings;
  for (const std::string &code : options.lintIgnore) {
    const auto check = lint::CheckNamed(code);
    if (!check) {
      WriteUtf8(Stream::Err, Say(msg::lint::kUnknownCode, {SanitizeUtf8(code)}));
      return kExitUsage;
    }
    settings.ignored.insert(*check);
  }
  const std::string shownList = SanitizeUtf8(options.listPath);
  const bool toStandardOutput = options.outputPath == "-";
  const std::string shownOutput = toStandardOutput ? "-" : SanitizeUtf8(options.outputPath);
  if (!toStandardOutput && fix::SameFile(options.listPath, options.outputPath)) {
    WriteUtf8(Stream::Err, Say(m::kSameFile, {shownOutput, shownList}));
    return kExitUsage;
  }

  lint::FileSource source(size_t{1} << 20, kListSizeLimit);
  std::string error;
  auto unreadable = [&]() {
    if (source.TooLarge()) {
      WriteUtf8(Stream::Err, "quorvel-probe: " + Say(msg::kListTooLarge, {shownList, std::to_string(source.Limit() >> 20)}) + "\n");
    } else {
      WriteUtf8(Stream::Err, Say(msg::lint::kReadError, {SanitizeUtf8(error)}));
    }
    return kExitUnavailable;
  };
  if (!source.Open(options.listPath, &error)) return unreadable();
  // The corrected list goes to FIXED, or to standard output and a temporary copy that
  // is judged afterwards.
  std::string spoolPath;
  std::FILE *outFile = nullptr, *spoolFile = nullptr;
  if (toStandardOutput) {
    outFile = fix::BinaryStandardOutput();
    spoolFile = fix::OpenTemporary(&spoolPath);
    if (spoolFile == nullptr) {
      WriteUtf8(Stream::Err, Say(m::kCannotSpool, {SystemTextToUtf8(std::strerror(errno))}));
      return kExitWriteFailed;
    }
  } else {
    outFile = fix::OpenForWriting(options.outputPath);
    if (outFile == nullptr) {
      WriteUtf8(Stream::Err, Say(m::kCannotWrite, {shownOutput, SystemTextToUtf8(std::strerror(errno))}));
      return kExitWriteFailed;
    }
  }
  ByteSink out(outFile);
  std::optional<ByteSink> spool;
  if (spoolFile != nullptr) spool.emplace(spoolFile);
  auto closeAll = [&]() {
    if (outFile != stdout) std::fclose(outFile);
    if (spoolFile != nullptr) std::fclose(spoolFile);
    spoolFile = nullptr;
  };
  auto removeSpool = [&]() {
    if (!spoolPath.empty()) fix::RemoveFile(spoolPath);
  };

  std::string diffText;
  bool diffWritten = true;
  auto writeDiff = [&](const std::string &text) {
    if (toStandardOutput || !diffWritten) return;
    diffText += text;
    if (diffText.size() >= kFlushAt) {
      diffWritten = WriteUtf8(Stream::Out, diffText);
      diffText.clear();
    }
  };
  bool listUtf8 = false;  // known after the first pass, before the first line is shown
  fix::UnifiedDiff diff(shownList, shownOutput, writeDiff,
                        [&listUtf8](std::string_view line) { return ShowLine(line, listUtf8); });
  fix::FixCounts fixCounts;
  const bool fixed = fix::FixList(
      source,
      [&](std::string_view text) {
        out.Write(text);
        if (spool) spool->Write(text);
      },
      toStandardOutput ? nullptr : &diff, &fixCounts, &error, &listUtf8, settings);
  const size_t corrections = fixCounts.corrections;
  const uint64_t read = fixCounts.bytesRead;
  if (!fixed) {
    closeAll();
    removeSpool();
    if (!toStandardOutput) fix::RemoveFile(options.outputPath);  // half a list is no list
    return unreadable();
  }
  if (source.SawNul() && !CopyRest(options.listPath, read, &out, spool ? &*spool : nullptr)) {
    error = shownList + ": " + std::strerror(errno);
    closeAll();
    removeSpool();
    return unreadable();
  }
  diff.Finish();
  if (diffWritten && !diffText.empty()) diffWritten = WriteUtf8(Stream::Out, diffText);
  const bool outOk = out.Flush();
  const bool spoolOk = !spool || spool->Flush();
  closeAll();
  if (!outOk || !diffWritten) {
    removeSpool();
    // The diff on standard output failed: the system's reason, as every output says it.
    if (out.ok()) return OutputFailed();
    WriteUtf8(Stream::Err, Say(m::kCannotWrite, {shownOutput, SystemTextToUtf8(out.error())}));
    return kExitWriteFailed;
  }
  if (!spoolOk) {
    WriteUtf8(Stream::Err, Say(m::kCannotSpool, {SystemTextToUtf8(spool->error())}));
    removeSpool();
    return kExitWriteFailed;
  }
  WriteUtf8(Stream::Err, corrections == 0
                             ? Say(m::kNothingToFix, {shownList, toStandardOutput ? Say(m::kStandardOutput) : shownOutput})
                             : Say(m::kFixed, {shownList, Count(corrections, m::kOneCorrection, m::kCorrections),
                                               toStandardOutput ? Say(m::kStandardOutput) : shownOutput}));

  // What is left: the list doctor on the corrected list, its diagnostics on standard error.
  const std::string fixedPath = toStandardOutput ? spoolPath : options.outputPath;
  lint::LintCounts counts;
  std::string diagnostics;
  auto emit = [&](const lint::Diagnostic &diagnostic) {
    diagnostics += lint::FormatDiagnostic(shownOutput, diagnostic);
    if (diagnostics.size() >= kFlushAt) {
      WriteUtf8(Stream::Err, diagnostics);
      diagnostics.clear();
    }
  };
  bool judged = false;
  {
    lint::FileSource fixed(size_t{1} << 20, kListSizeLimit);
    judged = fixed.Open(fixedPath, &error) && lint::Lint(fixed, settings, emit, &counts, &error);
  }  // closed before the temporary copy goes
  removeSpool();
  if (!judged) {
    WriteUtf8(Stream::Err, diagnostics + Say(msg::lint::kReadError, {SanitizeUtf8(error)}));
    return kExitUnavailable;
  }
  const bool left = counts.errors > 0 || (!options.lintFailOnErrorsOnly && counts.warnings > 0);
  if (counts.errors + counts.warnings == 0) {
    diagnostics += Say(m::kNothingLeft, {shownOutput});
  } else {
    diagnostics += Say(m::kLeftByHand, {shownOutput, Count(counts.errors, msg::lint::kOneError, msg::lint::kErrors),
                                        Count(counts.warnings, msg::lint::kOneWarning, msg::lint::kWarnings)});
  }
  WriteUtf8(Stream::Err, diagnostics);
  return left ? kExitFound : kExitDone;
}

}  // namespace quorvel::probe
