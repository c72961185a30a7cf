// fix_command.cpp - reading, correcting, writing, showing and judging what is left.
//
// The order is what keeps a list safe: the list is opened first, so that an output that
// names it in any way (a second name, a link, /dev/fd/N, /dev/stdin) is known for it and
// refused; FIXED is written beside itself and takes its name only once complete; the
// diff waits in a scratch file until then, so that nothing claims a change that was never
// written; and every file made on the way goes, whatever ends the run.
#include "fix/fix_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "fix/byte_spill.h"
#include "fix/list_fixer.h"
#include "fix/output_file.h"
#include "fix/temporary_files.h"
#include "fix/unified_diff.h"
#include "formats/diagnostic_writer.h"
#include "host/exit_status.h"
#include "host/list_scan.h"
#include "lint/lint_codes.h"
#include "lint/lint_diagnostics.h"
#include "lint/lint_text.h"
#include "lookup/value_handover.h"
#include "messages/fix_messages.h"
#include "messages/host_messages.h"
#include "messages/lint_messages.h"
#include "messages/system_reason.h"
#include "text/cp932_to_utf8.h"
#include "text/file_names.h"
#include "text/list_line_text.h"
#include "text/terminal_text.h"
#include "text/utf8_output.h"

namespace quorvel::probe {
namespace m = msg::fix;
namespace {

constexpr size_t kFlushAt = size_t{1} << 16;

// Bytes to a file, a block at a time; the first failure is kept, with its errno.
class ByteSink {
 public:
  explicit ByteSink(std::FILE *file) : file_(file) {}
  void Write(std::string_view bytes) {
    if (bytes.size() >= kFlushAt) {
      // A corrected value of megabytes goes straight to the file, not through a copy.
      Flush();
      if (ok_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
      return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
  }
  bool Flush() {
    if (ok_ && !buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) Fail();
    buffer_.clear();
    if (ok_ && std::fflush(file_) != 0) Fail();
    return ok_;
  }
  bool ok() const { return ok_; }
  int error() const { return error_; }

 private:
  void Fail() {
    ok_ = false;
    error_ = errno != 0 ? errno : EIO;
  }
  std::FILE *file_;
  std::string buffer_;
  bool ok_ = true;
  int error_ = 0;
};

// A line of the list as a terminal shows it: UTF-8 whichever encoding the list is in,
// nothing in it that the terminal would act on.
std::string ShowLine(std::string_view line, bool listUtf8) { return TerminalText(ListLineText(line, listUtf8)); }

// "E2 80 8B", the first bytes of a change as the note names them.
std::string Hex(std::string_view bytes) {
  if (bytes.empty()) return Say(m::kNoBytes);
  constexpr size_t kShownBytes = 24;
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size() && i < kShownBytes; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (i > 0) out += ' ';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  if (bytes.size() > kShownBytes) out += " ...";
  return out;
}

// The bytes from the NUL on, which the host never reads: copied as they are. No list
// passes the size limit, not even by what follows its NUL: an endless input (/dev/zero)
// would otherwise be copied until the disk is full (errno EFBIG then).
bool CopyRest(std::FILE *file, uint64_t from, ByteSink *out, ByteSink *copy) {
  bool ok = std::fseek(file, static_cast<long>(from), SEEK_SET) == 0;
  std::string block(size_t{1} << 16, '\0');
  uint64_t copied = from;
  while (ok) {
    if (copied >= kListSizeLimit) {
      char more;
      if (std::fread(&more, 1, 1, file) == 1) {
        errno = EFBIG;
        ok = false;
      }
      break;
    }
    const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), kListSizeLimit - copied));
    const size_t got = std::fread(&block[0], 1, want, file);
    copied += got;
    out->Write(std::string_view(block.data(), got));
    if (copy != nullptr) copy->Write(std::string_view(block.data(), got));
    if (got < want) {
      ok = !std::ferror(file);
      break;
    }
  }
  return ok;
}

// A list that cannot be read again from its start (a pipe, a terminal, a device) copied
// whole to a temporary file, which the list doctor's two passes and the copy of what
// follows a NUL then read. Beyond the host's limit it is refused: no host reads it.
enum class Copied { kDone, kTooLarge, kReadFailed, kWriteFailed };
Copied CopyList(std::FILE *from, std::FILE *to, uint64_t limit) {
  std::string block(size_t{1} << 16, '\0');
  uint64_t total = 0;
  for (;;) {
    const size_t got = std::fread(&block[0], 1, block.size(), from);
    total += got;
    if (total > limit) return Copied::kTooLarge;
    if (got > 0 && std::fwrite(block.data(), 1, got, to) != got) return Copied::kWriteFailed;
    if (got < block.size()) break;
  }
  if (std::ferror(from)) return Copied::kReadFailed;
  return std::fflush(to) == 0 && std::fseek(to, 0, SEEK_SET) == 0 ? Copied::kDone : Copied::kWriteFailed;
}

std::string Count(size_t n, const Message &one, const Message &many) { return Say(ForCount(n, one, many), {std::to_string(n)}); }

}  // namespace

int RunFix(const Options &options) {
#if defined(__GLIBC__)
  // An entry of megabytes is read by several readers in turn (the passes, the judging),
  // each buffer grown and freed. glibc raises its threshold for mapping a block of its
  // own to the largest block freed (up to 32 MB) and then keeps up to twice that in its
  // heap after a free: a fixed threshold gives each freed buffer back at once, so the
  // peak stays at the entry and its corrected value.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  lint::LintSettings settings;
  for (const std::string &code : options.lintIgnore) {
    const auto check = lint::CheckNamed(code);
    if (!check) {
      WriteUtf8(Stream::Err, Say(msg::lint::kUnknownCode, {TerminalText(code)}));
      return kExitUsage;
    }
    settings.ignored.insert(*check);
  }
  const std::string shownList = TerminalText(options.listPath);
  auto readFailed = [&](const std::string &why) {
    WriteUtf8(Stream::Err, Say(msg::lint::kReadError, {TerminalText(why)}));
    return kExitUnavailable;
  };
  auto tooLarge = [&]() {
    WriteUtf8(Stream::Err, "quorvel-probe: " +
                               Say(msg::kListTooLarge, {shownList, std::to_string(kListSizeLimit >> 20)}) + "\n");
    return kExitUnavailable;
  };
  auto noTemporary = [&](int error) {
    WriteUtf8(Stream::Err, Say(m::kCannotSpool, {TerminalText(fix::TemporaryFolder()), ErrnoReason(error)}));
    return kExitWriteFailed;
  };

  // Whatever ends the run from here on, the files it made go with it.
  fix::RemoveOnSignal removeOnSignal;

  // The list first, then the output judged against it.
  std::FILE *list = OpenForReading(options.listPath);
  if (list == nullptr) return readFailed(Say(msg::kCannotOpen, {options.listPath, ErrnoReason(errno != 0 ? errno : EIO)}));
  struct Closer {
    std::FILE *file;
    ~Closer() { std::fclose(file); }
  } closeList{list};
  fix::FileIdentity listIdentity, outputIdentity;
  const bool listKnown = fix::IdentityOf(list, &listIdentity);
  bool toStandardOutput = options.outputPath == "-";
  const bool outputIsList = toStandardOutput
                                ? listKnown && fix::IdentityOf(stdout, &outputIdentity) && outputIdentity == listIdentity
                                : listKnown && fix::IdentityOf(options.outputPath, &outputIdentity) &&
                                      outputIdentity == listIdentity;
  const std::string shownOutputArgument = toStandardOutput ? "-" : TerminalText(options.outputPath);
  if (outputIsList) {
    WriteUtf8(Stream::Err, Say(m::kSameFile, {shownOutputArgument, shownList}));
    return kExitUsage;
  }
  // Standard output named by a path (/dev/stdout, /dev/fd/1) is standard output: two
  // writers of one file would interleave.
  if (!toStandardOutput && fix::IsStandardOutput(options.outputPath)) toStandardOutput = true;
  const std::string shownOutput = toStandardOutput ? "-" : shownOutputArgument;

  // A pipe is read once, into a copy that can be read again.
  fix::NamedTemporary listCopy;
  std::string readPath = options.listPath;
  std::FILE *rest = list;
  if (!fix::IsDiskFile(list)) {
    if (listCopy.Create("", "quorvel-list-") == nullptr) return noTemporary(errno);
    switch (CopyList(list, listCopy.file(), kListSizeLimit)) {
      case Copied::kDone: break;
      case Copied::kTooLarge: return tooLarge();
      case Copied::kReadFailed: return readFailed(Say(msg::kCannotRead, {options.listPath, ErrnoReason(errno != 0 ? errno : EIO)}));
      case Copied::kWriteFailed: return noTemporary(errno);
    }
    readPath = listCopy.path();
    rest = listCopy.file();
  }
  lint::FileSource source(size_t{1} << 20, kListSizeLimit);
  std::string error;
  if (!source.Open(readPath, &error)) return readFailed(error);
  listCopy.UnlinkWhileOpen();  // natively nothing is left to remove from here on

  // The corrected list goes to FIXED, or to standard output and a copy that is judged
  // afterwards; a FIXED that is no file on disk (a device) is judged from a copy too.
  fix::OutputFile output;
  fix::NamedTemporary judgedCopy;
  std::FILE *outFile = nullptr;
  if (toStandardOutput) {
    outFile = fix::BinaryStandardOutput();
  } else {
    if (!output.Open(options.outputPath)) {
      WriteUtf8(Stream::Err, Say(m::kCannotWrite, {shownOutput, ErrnoReason(errno)}));
      return kExitWriteFailed;
    }
    outFile = output.file();
  }
  if ((toStandardOutput || output.direct()) && judgedCopy.Create("", "quorvel-fix-") == nullptr) {
    return noTemporary(errno);
  }
  ByteSink out(outFile);
  std::optional<ByteSink> copy;
  if (judgedCopy.file() != nullptr) copy.emplace(judgedCopy.file());

  // The diff waits until FIXED is in place. A terminal is shown readable lines; a file or
  // a pipe gets the list's own bytes, a diff that patch applies.
  const bool toTerminal = IsTerminal(Stream::Out);
  fix::ByteSpill diffText;
  bool listUtf8 = false;  // known after the first pass, before the first line is shown
  fix::UnifiedDiff diff(
      shownList, shownOutput, [&diffText](const std::string &text) { diffText.Append(text); },
      [&listUtf8](std::string_view line) { return ShowLine(line, listUtf8); },
      toTerminal ? fix::UnifiedDiff::Form::kShown : fix::UnifiedDiff::Form::kBytes,
      [](std::string_view before, std::string_view after) { return Say(m::kInvisibleChange, {Hex(before), Hex(after)}); });
  fix::FixCounts fixCounts;
  const bool fixed = fix::FixList(
      source,
      [&](std::string_view text) {
        out.Write(text);
        if (copy) copy->Write(text);
      },
      toStandardOutput ? nullptr : &diff, &fixCounts, &error, &listUtf8, settings);
  if (!fixed) {
    if (source.TooLarge()) return tooLarge();
    return readFailed(error);
  }
  if (source.SawNul() && !CopyRest(rest, fixCounts.bytesRead, &out, copy ? &*copy : nullptr)) {
    if (errno == EFBIG) return tooLarge();
    return readFailed(Say(msg::kCannotRead, {options.listPath, ErrnoReason(errno != 0 ? errno : EIO)}));
  }
  if (!toStandardOutput) diff.Finish();
  if (!out.Flush()) {
    WriteUtf8(Stream::Err, Say(m::kCannotWrite, {shownOutput, ErrnoReason(out.error())}));
    return kExitWriteFailed;
  }
  if ((copy && !copy->Flush()) || diff.Failed() || diffText.failed()) {
    return noTemporary(copy && !copy->ok() ? copy->error() : EIO);
  }
  if (!toStandardOutput && !output.Commit()) {
    WriteUtf8(Stream::Err, Say(m::kCannotWrite, {shownOutput, ErrnoReason(errno)}));
    return kExitWriteFailed;
  }

  // FIXED is in place: now the diff. A file or a pipe takes it a block at a time, as
  // the bytes come (one line may be the whole list); a console whole lines, which are
  // short there, as it takes whole characters only.
  bool diffWritten = true;
  std::string pending;
  diffText.ForEachBlock([&](std::string_view block) {
    if (!diffWritten) return;
    if (!toTerminal) {
      diffWritten = WriteUtf8(Stream::Out, std::string(block));
      return;
    }
    const size_t end = block.rfind('\n');
    if (end == std::string_view::npos) {
      pending.append(block);
      return;
    }
    pending.append(block.substr(0, end + 1));
    diffWritten = WriteUtf8(Stream::Out, pending);
    pending.assign(block.substr(end + 1));
  });
  if (diffWritten && !pending.empty()) diffWritten = WriteUtf8(Stream::Out, pending);
  if (!diffWritten || diffText.failed()) return OutputFailed();

  const size_t corrections = fixCounts.corrections;
  const std::string written = toStandardOutput ? Say(m::kStandardOutput) : shownOutput;
  // A document on standard error (JSON, CSV, SARIF) is all that goes there: the lines
  // for a person would spoil it.
  const bool document = IsDocument(options.diagnosticFormat);
  if (!document) WriteUtf8(Stream::Err, corrections == 0
                             ? Say(m::kNothingToFix, {shownList, written})
                             : Say(m::kFixed, {shownList, Count(corrections, m::kOneCorrection, m::kCorrections), written}));

  // What is left: the list doctor on the corrected list, its diagnostics on standard error.
  lint::LintCounts counts;
  const std::unique_ptr<DiagnosticWriter> writer = MakeDiagnosticWriter(
      options.diagnosticFormat, {options.outputPath, shownOutput, toStandardOutput ? std::string() : options.outputPath});
  auto write = options.diagnosticFormat == DiagnosticFormat::kMsvc ? WriteInConsoleCodePage : WriteUtf8;
  std::string diagnostics = writer->Begin();
  auto emit = [&](const lint::Diagnostic &diagnostic) {
    diagnostics += writer->Write(diagnostic);
    if (diagnostics.size() >= kFlushAt) {
      write(Stream::Err, diagnostics);
      diagnostics.clear();
    }
  };
  bool judged = false;
  {
    lint::FileSource fixedList(size_t{1} << 20, kListSizeLimit);
    if (judgedCopy.file() != nullptr) judgedCopy.Close(false);
    judged = fixedList.Open(judgedCopy.path().empty() ? options.outputPath : judgedCopy.path(), &error);
    judgedCopy.UnlinkWhileOpen();
    judged = judged && lint::Lint(fixedList, settings, emit, &counts, &error);
  }  // closed before the copy goes
  judgedCopy.Remove();
  if (!judged) {
    write(Stream::Err, diagnostics);
    return readFailed(error);
  }
  const bool left = counts.errors > 0 || (!options.lintFailOnErrorsOnly && counts.warnings > 0);
  const std::string ignored =
      counts.ignored == 0 ? std::string() : Say(msg::lint::kSummaryIgnored, {std::to_string(counts.ignored)});
  write(Stream::Err, diagnostics + writer->End(counts));
  if (document) return left ? kExitFound : kExitDone;
  if (counts.errors + counts.warnings == 0) {
    WriteUtf8(Stream::Err, Say(m::kNothingLeft, {shownOutput, ignored}));
  } else {
    WriteUtf8(Stream::Err, Say(m::kLeftByHand, {shownOutput, Count(counts.errors, msg::lint::kOneError, msg::lint::kErrors),
                                                Count(counts.warnings, msg::lint::kOneWarning, msg::lint::kWarnings), ignored}));
  }
  return left ? kExitFound : kExitDone;
}

}  // namespace quorvel::probe
