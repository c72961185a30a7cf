// lint_fuzz.cpp - the list doctor on any bytes at all: a hand-edited list can hold
// anything, and the doctor must neither crash nor print a line a script cannot parse.
//
// Input: the first byte picks the block size the file is read in; the rest is the list.
// For every input:
//   - the list read from a file in those blocks gives the same diagnostics as the same
//     bytes in memory (wherever a block ends: inside a marker, a comment, a CR LF);
//   - every diagnostic is one line of valid UTF-8, "L:LINE:COL: error|warning: CRC: ... [code]",
//     with a line inside the text, a code of its own severity, no raw control character (C0, C1 or bidi);
//   - its tag-jump line (--format msvc) and workflow command (--format github) are one
//     line each, at the same place;
//   - the Japanese run names the same lines, codes and CRCs;
//   - the counts add up to what was printed.
// A check that fails aborts with its message, so libFuzzer and the replay test stop on it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "formats/diagnostic_writer.h"
#include "lint/lint_codes.h"
#include "lint/lint_diagnostics.h"
#include "lint/lint_text.h"
#include "lint/list_stream.h"
#include "messages/message.h"
#include "text/terminal_text.h"

namespace {

using namespace quorvel::probe;
using namespace quorvel::probe::lint;

[[noreturn]] void Fail(const std::string &what, const std::string &detail) {
  std::fprintf(stderr, "lint fuzz: %s\n%s\n", what.c_str(), detail.c_str());
  std::abort();
}

struct Run {
  std::vector<Diagnostic> diagnostics;
  std::vector<std::string> lines;  // as printed
  LintCounts counts;
};

Run LintWith(PieceSource &source) {
  Run run;
  std::string error;
  const bool read = Lint(
      source, {},
      [&](const Diagnostic &d) {
        run.diagnostics.push_back(d);
        run.lines.push_back(FormatDiagnostic("L", d));
      },
      &run.counts, &error);
  if (!read) Fail("the list could not be read", error);
  return run;
}

// The one scratch file every input is written to (the stream reads files only), in
// $TMPDIR, removed when the run ends (a corpus replay or a fuzzer that stops by exit).
char g_scratch[4096];

void RemoveScratch() { std::remove(g_scratch); }

const std::string &ScratchPath() {
  static const std::string path = [] {
    const char *folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/quorvel-lint-fuzz-XXXXXX";
    if (name.size() >= sizeof g_scratch) Fail("TMPDIR is too long", name);
    const int fd = mkstemp(name.data());
    if (fd < 0) Fail("no scratch file", name);
    close(fd);
    std::snprintf(g_scratch, sizeof g_scratch, "%s", name.c_str());
    std::atexit(RemoveScratch);
    return name;
  }();
  return path;
}

void WriteScratch(std::string_view bytes) {
  std::FILE *file = std::fopen(ScratchPath().c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    Fail("cannot write the scratch file", ScratchPath());
  }
}

// The lines the host's text has: up to the first NUL, every kind of line end counted.
size_t LinesOf(std::string_view list) {
  const size_t nul = list.find('\0');
  return CountLineBreaks(list.substr(0, nul)) + 1;
}

void CheckLine(const Diagnostic &d, const std::string &printed, size_t lines) {
  if (d.line < 1 || d.line > lines) {
    Fail("a line outside the text", printed + "(the text has " + std::to_string(lines) + " lines)");
  }
  const CheckInfo &info = InfoOf(d.check);
  // The column where the engine knows it, else 1: the start of the line, where an editor
  // can always jump.
  const size_t column = d.column == 0 ? 1 : d.column;
  const std::string prefix = "L:" + std::to_string(d.line) + ":" + std::to_string(column) + ": " +
                             (info.error ? "error" : "warning") + ": " + d.crc + ": ";
  const std::string suffix = std::string(" [") + info.code + "]\n";
  if (printed.compare(0, prefix.size(), prefix) != 0) Fail("a line that does not start as it must", printed);
  if (printed.size() < prefix.size() + suffix.size() ||
      printed.compare(printed.size() - suffix.size(), suffix.size(), suffix) != 0) {
    Fail("a line that does not end with its code", printed);
  }
  for (size_t i = 0; i + 1 < printed.size(); ++i) {
    const auto c = static_cast<unsigned char>(printed[i]);
    if (c < 0x20 || c == 0x7F) Fail("a raw control character in a line", printed);
  }
  if (FirstInvalidUtf8(printed) != std::string_view::npos) Fail("a line that is not UTF-8", printed);
  // C1 and bidi controls as well: the line must be as a terminal may be given it.
  const std::string_view line(printed.data(), printed.size() - 1);
  if (EscapeControls(line) != line) Fail("a raw C1 or bidi control in a line", printed);
  // The tag-jump line and the workflow command of the same diagnostic: one line each,
  // starting with the place an editor or a CI run jumps to.
  const std::string where = "L(" + std::to_string(d.line) + "," + std::to_string(column) + "): ";
  const std::string msvc = MakeMsvcWriter({"L", "L"})->Write(d);
  if (msvc.compare(0, where.size(), where) != 0 || msvc.find('\n') != msvc.size() - 1) {
    Fail("a tag-jump line that an editor cannot read", msvc);
  }
  const std::string github = MakeGithubWriter({"L", "L"})->Write(d);
  const std::string command = std::string("::") + (info.error ? "error" : "warning") + " file=L,line=" +
                              std::to_string(d.line) + ",col=" + std::to_string(column);
  if (github.compare(0, command.size(), command) != 0 || github.find_first_of("\r\n") != github.size() - 1) {
    Fail("a workflow command that is not one", github);
  }
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string all;
  for (const auto &line : lines) all += line;
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  // Blocks of 1 to 64 bytes, or the probe's own 1 MiB.
  const size_t block = data[0] < 0xF0 ? 1 + data[0] % 64 : size_t{1} << 20;
  const std::string_view list(reinterpret_cast<const char *>(data) + 1, size - 1);

  SetLanguage(Language::kEnglish);
  MemorySource memory(list);
  const Run english = LintWith(memory);

  WriteScratch(list);
  FileSource file(block);
  std::string error;
  if (!file.Open(ScratchPath(), &error)) Fail("the scratch file did not open", error);
  const Run fromFile = LintWith(file);
  if (fromFile.lines != english.lines) {
    Fail("a file read in blocks of " + std::to_string(block) + " bytes says otherwise than memory",
         "file:\n" + Joined(fromFile.lines) + "memory:\n" + Joined(english.lines));
  }

  const size_t lines = LinesOf(list);
  size_t errors = 0, warnings = 0;
  // The verdicts on the whole list come first; then every entry's, in line order.
  size_t head = 0;
  while (head < english.diagnostics.size() &&
         (english.diagnostics[head].check == Check::kEncodingMismatch ||
          english.diagnostics[head].check == Check::kNoEntries)) {
    ++head;
  }
  for (size_t i = 0; i < english.diagnostics.size(); ++i) {
    const Diagnostic &d = english.diagnostics[i];
    CheckLine(d, english.lines[i], lines);
    if (i > head && d.line < english.diagnostics[i - 1].line) {
      Fail("diagnostics out of line order", Joined(english.lines));
    }
    (InfoOf(d.check).error ? errors : warnings) += 1 + d.hidden;
  }
  if (errors != english.counts.errors || warnings != english.counts.warnings) {
    Fail("the counts differ from what was printed",
         std::to_string(english.counts.errors) + " errors and " + std::to_string(english.counts.warnings) +
             " warnings counted\n" + Joined(english.lines));
  }

  SetLanguage(Language::kJapanese);
  MemorySource again(list);
  const Run japanese = LintWith(again);
  SetLanguage(Language::kEnglish);
  if (japanese.diagnostics.size() != english.diagnostics.size()) {
    Fail("Japanese names another number of problems", Joined(japanese.lines) + Joined(english.lines));
  }
  for (size_t i = 0; i < japanese.diagnostics.size(); ++i) {
    const Diagnostic &ja = japanese.diagnostics[i], &en = english.diagnostics[i];
    if (ja.line != en.line || ja.check != en.check || ja.crc != en.crc || ja.hidden != en.hidden) {
      Fail("Japanese names another problem", japanese.lines[i] + english.lines[i]);
    }
    CheckLine(ja, japanese.lines[i], lines);
  }
  return 0;
}
