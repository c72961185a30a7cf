// report_command.cpp - the passes that make the report, each streaming: --fix's engine
// (the corrected bytes and the change), the list doctor twice (first for the counts the
// summary opens with, then to write each entry as its diagnostics arrive), and the host's
// fill for the table. The plug-in reads the list whole, as the host does.
#include "report/report_command.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <unordered_map>

#if defined(_WIN32)
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#endif

#include "fix/list_fixer.h"
#include "fix/output_file.h"
#include "messages/system_reason.h"
#include "fix/unified_diff.h"
#include "host/exit_status.h"
#include "host/host_fill.h"
#include "host/list_scan.h"
#include "host/report.h"
#include "host/plugin_loader.h"
#include "lint/lint_diagnostics.h"
#include "messages/host_messages.h"
#include "messages/lint_messages.h"
#include "messages/report_messages.h"
#include "report/base64.h"
#include "report/report_page.h"
#include "text/cp932_to_utf8.h"
#include "text/file_names.h"
#include "text/list_line_text.h"
#include "text/terminal_text.h"
#include "text/utf8_output.h"

namespace quorvel::probe {
namespace m = msg::report;
using report::Article;
using report::Change;
using report::ChangeLine;
using report::SourceLine;

namespace {

static_assert(static_cast<size_t>(lint::Check::kCount) <= 64, "an entry's codes are one 64-bit mask");

constexpr size_t kFlushAt = size_t{1} << 16;
constexpr size_t kChangeBudget = size_t{16} << 20;  // bytes of --fix's change held for the entries
constexpr size_t kAllLinesUpTo = 60;                // an entry this long is shown whole
constexpr size_t kContextLines = 3;                 // otherwise these around each diagnostic
constexpr size_t kLineBytesShown = 2000;

// The page, a block at a time; the first failure is kept.
class Sink {
 public:
  explicit Sink(std::FILE *file) : file_(file) {}
  void Write(const std::string &text) {
    buffer_ += text;
    if (buffer_.size() >= kFlushAt) Flush();
  }
  bool Flush() {
    if (ok_ && !buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      ok_ = false, errno_ = errno;
    }
    buffer_.clear();
    if (ok_ && std::fflush(file_) != 0) ok_ = false, errno_ = errno;
    return ok_;
  }
  bool ok() const { return ok_; }
  int error() const { return errno_; }

 private:
  std::FILE *file_;
  std::string buffer_;
  bool ok_ = true;
  int errno_ = 0;
};

// The whole-list verdicts: said once of the list, at the line that decides them, and
// emitted before (or after) the entries, out of their line order.
bool IsListVerdict(lint::Check check) {
  switch (check) {
    case lint::Check::kEmptyList:
    case lint::Check::kUtf16:
    case lint::Check::kNoEntries:
    case lint::Check::kNulByte:
    case lint::Check::kEncodingMismatch: return true;
    default: return false;
  }
}

// The list's entries as the doctor cuts them, walked forward to the one holding a line or
// an offset. Its text is the host's (up to a NUL).
class EntryWalk {
 public:
  explicit EntryWalk(std::string_view list) : source_(list) {
    std::string error;
    has_ = source_.Next(&current_, &error);
    hasNext_ = has_ && source_.Next(&next_, &error);
  }
  bool ToLine(size_t line) {
    return To([&](const lint::Piece &piece) { return piece.line <= line; });
  }
  bool ToOffset(uint64_t offset) {
    return To([&](const lint::Piece &piece) { return piece.offset <= offset; });
  }
  const lint::Piece &Current() const { return current_; }
  // The first line after the entry, or 0 for the last one.
  size_t EndLine() const { return hasNext_ ? next_.line : 0; }
  bool Has() const { return has_; }

 private:
  template <typename Before>
  bool To(Before before) {
    bool moved = false;
    std::string error;
    while (hasNext_ && before(next_)) {
      current_ = next_;
      hasNext_ = source_.Next(&next_, &error);
      moved = true;
    }
    return moved;
  }
  lint::MemorySource source_;
  lint::Piece current_, next_;
  bool has_ = false, hasNext_ = false;
};

// What the list doctor found in one entry, for the table's filters.
struct EntryMarks {
  uint64_t offset = 0;  // of the entry's text
  uint64_t codes = 0;   // a bit per check
  bool errors = false, warnings = false;
};

// --fix's change as the diff writer hands it over, kept as hunks for the entries they touch.
struct Hunk {
  size_t oldStart = 0, oldEnd = 0;  // the lines of the list it covers, [start, end)
  Change change;
};

class HunkCollector {
 public:
  void Take(const std::string &text) {
    pending_ += text;
    size_t at = 0;
    for (size_t lf = pending_.find('\n'); lf != std::string::npos; lf = pending_.find('\n', at)) {
      Line(std::string_view(pending_).substr(at, lf - at));
      at = lf + 1;
    }
    pending_.erase(0, at);
  }
  std::vector<Hunk> &Hunks() { return hunks_; }
  // The first line of the list whose change was not kept (0: all were).
  size_t CutFrom() const { return cutFrom_; }

 private:
  // "123" at text[*at], and *at past it; 0 where no digit stands.
  static size_t Number(std::string_view text, size_t *at) {
    size_t n = 0;
    while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') n = n * 10 + static_cast<size_t>(text[(*at)++] - '0');
    return n;
  }
  // "@@ -A[,B] +C[,D] @@": a count left out is 1.
  static void HunkHeader(std::string_view line, size_t *oldStart, size_t *oldCount, size_t *newStart) {
    size_t at = 4;
    *oldStart = Number(line, &at);
    *oldCount = at < line.size() && line[at] == ',' ? (++at, Number(line, &at)) : 1;
    at = line.find('+', at);
    at = at == std::string_view::npos ? line.size() : at + 1;
    *newStart = Number(line, &at);
  }
  void Line(std::string_view line) {
    if (line.rfind("@@ -", 0) == 0) {
      size_t oldStart = 0, oldCount = 1, newStart = 0;
      HunkHeader(line, &oldStart, &oldCount, &newStart);
      if (cutFrom_ != 0 || held_ >= kChangeBudget) {
        if (cutFrom_ == 0) cutFrom_ = oldStart == 0 ? 1 : oldStart;
        inHunk_ = false;
        return;
      }
      Hunk hunk;
      hunk.oldStart = oldCount == 0 ? oldStart + 1 : oldStart;
      hunk.oldEnd = hunk.oldStart + (oldCount == 0 ? 1 : oldCount);
      hunks_.push_back(std::move(hunk));
      oldLine_ = oldStart == 0 ? 1 : oldStart;
      newLine_ = newStart == 0 ? 1 : newStart;
      inHunk_ = true;
      return;
    }
    if (!inHunk_ || line.empty()) return;
    std::string text(line.substr(1));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    held_ += text.size() + 16;
    Change &change = hunks_.back().change;
    switch (line[0]) {
      case ' ':
        change.before.push_back({oldLine_++, text, false});
        change.after.push_back({newLine_++, std::move(text), false});
        break;
      case '-': change.before.push_back({oldLine_++, std::move(text), true}); break;
      case '+': change.after.push_back({newLine_++, std::move(text), true}); break;
      default: break;  // "\ No newline at end of file"
    }
  }
  std::string pending_;
  std::vector<Hunk> hunks_;
  bool inHunk_ = false;
  size_t oldLine_ = 0, newLine_ = 0, held_ = 0, cutFrom_ = 0;
};

// Where each line of a text begins, one at a time (LF, CR LF and a CR alone end a line).
class LineCursor {
 public:
  LineCursor(std::string_view text, size_t firstLine) : text_(text), line_(firstLine) {}
  // The next line without its end; false after the last.
  bool Next(std::string_view *line, size_t *number) {
    if (at_ > text_.size() || (at_ == text_.size() && (at_ == 0 || ended_))) return false;
    size_t end = at_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    *line = text_.substr(at_, end - at_);
    *number = line_++;
    if (end < text_.size() && text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ++end;
    ended_ = end < text_.size();
    at_ = end + 1;
    if (!ended_) at_ = text_.size() + 1;
    return true;
  }

 private:
  std::string_view text_;
  size_t line_;
  size_t at_ = 0;
  bool ended_ = false;
};

std::string Shown(std::string_view line, bool listUtf8) {
  if (line.size() > kLineBytesShown) return ListLineText(line.substr(0, kLineBytesShown), listUtf8) + "\xE2\x80\xA6";
  return ListLineText(line, listUtf8);
}

// The lines of an entry (or around each diagnostic, in a long one) with the mistakes marked.
std::vector<SourceLine> SourceOf(std::string_view text, size_t firstLine, const std::vector<lint::Diagnostic> &diagnostics,
                                 const std::string &id, bool listUtf8, bool whole) {
  std::vector<SourceLine> lines;
  auto wanted = [&](size_t n) {
    if (whole) return true;
    for (const lint::Diagnostic &d : diagnostics) {
      const size_t last = std::max(d.line, d.endLine);
      if (n + kContextLines >= d.line && n <= last + kContextLines) return true;
    }
    return false;
  };
  LineCursor cursor(text, firstLine);
  std::string_view line;
  size_t number = 0;
  bool gap = false;
  while (cursor.Next(&line, &number)) {
    if (!wanted(number)) {
      gap = true;
      continue;
    }
    if (gap && !lines.empty()) lines.push_back({});
    gap = false;
    SourceLine shown;
    shown.number = number;
    shown.text = Shown(line, listUtf8);
    for (const lint::Diagnostic &d : diagnostics) {
      if (d.line == number) {
        if (shown.anchor.empty()) shown.anchor = id + "-L" + std::to_string(number);
        shown.hit = true;
        if (d.column > 0 && shown.markFrom == 0) {
          shown.markFrom = d.column;
          shown.markTo = d.endLine == number ? std::max(d.endColumn, d.column + 1) : SIZE_MAX;
        }
      } else if (d.line < number && number <= d.endLine) {
        shown.hit = true;
      }
    }
    lines.push_back(std::move(shown));
  }
  if (gap && !lines.empty()) lines.push_back({});
  return lines;
}

// A diagnostic's own correction, as the lines it touches before and after.
std::vector<Change> FixItsOf(const lint::Diagnostic &d, std::string_view list, const lint::Piece &piece, bool listUtf8) {
  std::vector<Change> changes;
  const uint64_t pieceEnd = piece.offset + piece.text.size();
  for (const lint::Edit &edit : d.fixes) {
    if (edit.begin < piece.offset || edit.end > pieceEnd || edit.begin > edit.end) continue;
    const size_t begin = static_cast<size_t>(edit.begin), end = static_cast<size_t>(edit.end);
    size_t lineStart = begin;
    while (lineStart > piece.offset && list[lineStart - 1] != '\n' && list[lineStart - 1] != '\r') --lineStart;
    size_t lineEnd = end;
    while (lineEnd < pieceEnd && list[lineEnd] != '\n' && list[lineEnd] != '\r') ++lineEnd;
    const size_t first = lint::LineAt(piece.text, piece.line, lineStart - piece.offset);
    const std::string before(list.substr(lineStart, lineEnd - lineStart));
    const std::string after = std::string(list.substr(lineStart, begin - lineStart)) + edit.replacement +
                              std::string(list.substr(end, lineEnd - end));
    Change change;
    for (auto [text, side] : {std::pair{&before, &change.before}, std::pair{&after, &change.after}}) {
      LineCursor cursor(*text, first);
      std::string_view line;
      size_t number;
      while (cursor.Next(&line, &number)) side->push_back({number, Shown(line, listUtf8), true});
    }
    changes.push_back(std::move(change));
  }
  return changes;
}

// The text of one line of the list (for a verdict on the whole list).
std::string LineOf(std::string_view list, size_t wanted) {
  LineCursor cursor(list, 1);
  std::string_view line;
  size_t number;
  while (cursor.Next(&line, &number)) {
    if (number == wanted) return std::string(line);
  }
  return {};
}

std::string FileNameOf(const std::string &path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "games.xml" -> "games.fixed.xml": the name the save button proposes.
std::string FixedNameOf(const std::string &listName) {
  const size_t dot = listName.rfind('.');
  if (dot == std::string::npos || dot == 0) return listName + ".fixed";
  return listName.substr(0, dot) + ".fixed" + listName.substr(dot);
}

// The date the page was written; SOURCE_DATE_EPOCH, where set, makes a page reproducible.
std::string PageDate() {
  std::time_t now = std::time(nullptr);
  bool utc = false;
  if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    long long seconds = 0;
    for (const char *c = epoch; *c >= '0' && *c <= '9'; ++c) seconds = seconds * 10 + (*c - '0');
    now = static_cast<std::time_t>(seconds);
    utc = true;
  }
  const std::tm *tm = utc ? std::gmtime(&now) : std::localtime(&now);
  char text[40] = "";
  if (tm != nullptr) std::strftime(text, sizeof text, utc ? "%Y-%m-%d %H:%M UTC" : "%Y-%m-%d %H:%M", tm);
  return text;
}

std::string EncodingVerdict(const lint::ListFacts &facts) {
  std::string how;
  if (facts.pluginUtf8) {
    namespace l = msg::lint;
    std::string why;
    const std::string line = std::to_string(facts.utf8NameLine);
    switch (facts.why) {
      case lint::ListFacts::Why::kDeclaration: why = Say(l::kBecauseDeclaration); break;
      case lint::ListFacts::Why::kComment: why = Say(l::kBecauseComment, {line}); break;
      case lint::ListFacts::Why::kValue: why = Say(l::kBecauseValue, {line}); break;
      default: why = Say(l::kBecauseElsewhere, {line}); break;
    }
    how = Say(m::kReadAsUtf8, {why});
  } else {
    how = Say(m::kReadAsCp932);
  }
  const std::string what = !facts.HasNonAscii() ? Say(m::kValuesAscii) : facts.BytesUtf8() ? Say(m::kValuesUtf8) : Say(m::kValuesCp932);
  std::string verdict = how + "; " + what;
  if (facts.Mismatch()) verdict += "; " + Say(m::kEncodingDisagrees);
  return verdict;
}

// Everything the page needs before its first byte, and the passes that write it.
class ReportMaker {
 public:
  ReportMaker(const Options &options, std::string list, const LoadedPlugin &plugin)
      : options_(options), list_(std::move(list)), plugin_(plugin) {}

  // Runs the passes that come before the page. False with the exit status set.
  bool Prepare(int *status) {
    summary_.listPath = SanitizeUtf8(options_.listPath);
    summary_.listName = FileNameOf(summary_.listPath);
    summary_.fixedName = FixedNameOf(summary_.listName);
    summary_.pluginName = PluginName(plugin_.path);
    summary_.pluginFile = SanitizeUtf8(plugin_.path);
    summary_.pluginVersion = plugin_.GetPluginVersion();
    summary_.pluginDescription = Cp932ToUtf8(PluginDescription(plugin_));
    summary_.date = PageDate();
    return FixPass(status) && FactsPass(status) && CountPass(status);
  }

  bool Write(Sink *sink, int *status) {
    sink->Write(report::PageStart(summary_));
    sink->Write(report::ProblemsStart(summary_.errors + summary_.warnings > 0));
    if (!ArticlePass(sink, status)) return false;
    WriteTable(sink);
    sink->Write(report::CodesSection());
    if (summary_.fixedEmbedded) {
      sink->Write(report::FixedDataStart(summary_.fixedName));
      report::Base64Writer base64;
      std::string chunk;
      for (size_t at = 0; at < fixed_.size(); at += kFlushAt) {
        base64.Add(std::string_view(fixed_).substr(at, kFlushAt), &chunk);
        sink->Write(chunk);
        chunk.clear();
      }
      base64.Finish(&chunk);
      sink->Write(chunk);
      sink->Write(report::FixedDataEnd());
    }
    sink->Write(report::PageEnd());
    return true;
  }

 private:
  bool Unreadable(const lint::FileSource &source, const std::string &error, int *status) {
    if (source.TooLarge()) {
      WriteUtf8(Stream::Err, "quorvel-probe: " + Say(msg::kListTooLarge, {TerminalText(options_.listPath), std::to_string(source.Limit() >> 20)}) + "\n");
    } else {
      WriteUtf8(Stream::Err, Say(msg::lint::kReadError, {TerminalText(error)}));
    }
    *status = kExitUnavailable;
    return false;
  }

  // --fix's engine: the exact bytes it writes (kept while they fit the page) and its change.
  bool FixPass(int *status) {
    lint::FileSource source(size_t{1} << 20, kListSizeLimit);
    std::string error;
    if (!source.Open(options_.listPath, &error)) return Unreadable(source, error, status);
    bool listUtf8 = false;
    fix::UnifiedDiff diff("a", "b", [this](const std::string &text) { hunks_.Take(text); },
                          [&listUtf8](std::string_view line) { return ListLineText(line, listUtf8); });
    bool fits = true;
    // Room for the list as it is: no doubling of a string near the limit.
    fixed_.reserve(static_cast<size_t>(std::min<uint64_t>(size_ + 4096, kReportFixedLimit)));
    auto keep = [&](std::string_view bytes) {
      if (!fits) return;
      if (fixed_.size() + bytes.size() > kReportFixedLimit) {
        fits = false;
        std::string().swap(fixed_);  // the page says how to run --fix instead
        return;
      }
      fixed_.append(bytes);
    };
    fix::FixCounts counts;
    if (!fix::FixList(source, keep, &diff, &counts, &error, &listUtf8)) return Unreadable(source, error, status);
    diff.Finish();
    hunks_.Take("\n");
    listUtf8_ = listUtf8;
    summary_.corrections = counts.corrections;
    // After a NUL the list goes on unread by the host; --fix copies it as it is.
    if (fits && source.SawNul()) {
      std::FILE *file = OpenForReading(options_.listPath);
      bool ok = file != nullptr && std::fseek(file, static_cast<long>(counts.bytesRead), SEEK_SET) == 0;
      char block[1 << 15];
      while (ok && fits) {
        const size_t got = std::fread(block, 1, sizeof block, file);
        keep(std::string_view(block, got));
        if (got < sizeof block) ok = !std::ferror(file), fits = fits && ok;
        if (got < sizeof block) break;
      }
      if (file != nullptr) std::fclose(file);
      if (!ok) return Unreadable(source, SanitizeUtf8(options_.listPath) + ": " + ErrnoReason(errno != 0 ? errno : EIO), status);
    }
    summary_.fixedEmbedded = fits;
    return true;
  }

  bool FactsPass(int *status) {
    lint::FileSource source(size_t{1} << 20, kListSizeLimit);
    std::string error;
    lint::ListFacts facts;
    if (!source.Open(options_.listPath, &error) || !lint::GatherFacts(source, &facts, &error)) {
      return Unreadable(source, error, status);
    }
    summary_.encoding = EncodingVerdict(facts);
    summary_.size = size_;
    return true;
  }

  // The doctor's first run: the counts, and each entry's codes for the table's filters.
  bool CountPass(int *status) {
    lint::FileSource source(size_t{1} << 20, kListSizeLimit);
    std::string error;
    if (!source.Open(options_.listPath, &error)) return Unreadable(source, error, status);
    EntryWalk walk(list_);
    auto emit = [&](const lint::Diagnostic &d) {
      summary_.byCode[static_cast<size_t>(d.check)]++;
      if (IsListVerdict(d.check) || !walk.Has()) return;
      walk.ToLine(d.line);
      const uint64_t offset = walk.Current().offset;
      if (marks_.empty() || marks_.back().offset != offset) {
        if (marks_.size() >= kReportRowLimit) return;
        marks_.push_back({offset});
      }
      EntryMarks &mark = marks_.back();
      mark.codes |= uint64_t{1} << static_cast<size_t>(d.check);
      (lint::InfoOf(d.check).error ? mark.errors : mark.warnings) = true;
    };
    lint::LintCounts counts;
    if (!lint::Lint(source, {}, emit, &counts, &error)) return Unreadable(source, error, status);
    summary_.entries = counts.entries;
    summary_.errors = counts.errors;
    summary_.warnings = counts.warnings;
    return true;
  }

  // The host's row for a key; `keep`: the table will ask for it again (an entry's row).
  const Row &RowFor(const std::string &crc, bool keep) {
    auto found = rows_.find(crc);
    if (found != rows_.end()) return found->second;
    size_t calls = 0;
    Row row = FillRow(plugin_, list_.c_str(), crc, 0, &calls);
    // Kept for the table, which asks for the same entries again; bounded as the table is.
    if (!keep || rows_.size() >= kReportRowLimit) {
      spare_ = std::move(row);
      return spare_;
    }
    return rows_.emplace(crc, std::move(row)).first->second;
  }

  std::string ArticleId(uint64_t offset) const { return "entry-" + std::to_string(offset); }

  void WriteEntry(Sink *sink, const lint::Piece &piece, size_t endLine, std::vector<lint::Diagnostic> diagnostics) {
    Article article;
    article.id = ArticleId(piece.offset);
    const std::vector<std::string> keys = FindKeyTexts(std::string(piece.text));
    if (!piece.marked) {
      article.heading = Say(m::kBeforeFirstEntry);
    } else {
      const std::string crc = keys.empty() ? "-" : CrcText(listUtf8_, keys.front());
      article.heading = Say(m::kEntryAt, {crc, std::to_string(piece.line)});
    }
    if (!keys.empty()) {
      article.hasKey = true;
      article.row = RowFor(keys.front(), true);
    }
    const size_t lines = lint::CountLineBreaks(piece.text) + 1;
    article.source = SourceOf(piece.text, piece.line, diagnostics, article.id, listUtf8_, lines <= kAllLinesUpTo);
    for (const lint::Diagnostic &d : diagnostics) {
      for (Change &change : FixItsOf(d, list_, piece, listUtf8_)) article.fixIts.push_back(std::move(change));
    }
    // --fix's hunks that touch these lines.
    std::vector<Hunk> &hunks = hunks_.Hunks();
    const size_t last = endLine == 0 ? SIZE_MAX : endLine;
    while (nextHunk_ < hunks.size() && hunks[nextHunk_].oldEnd <= piece.line) ++nextHunk_;
    for (size_t h = nextHunk_; h < hunks.size() && hunks[h].oldStart < last; ++h) article.changes.push_back(hunks[h].change);
    article.changesCut = hunks_.CutFrom() != 0 && last > hunks_.CutFrom();
    article.diagnostics = std::move(diagnostics);
    // The table row to go back to: the entry's first key, when the table shows it.
    if (article.hasKey) article.rowId = "row-" + std::to_string(piece.offset);
    sink->Write(report::ArticleHtml(article));
  }

  void WriteVerdicts(Sink *sink, std::vector<lint::Diagnostic> verdicts) {
    if (verdicts.empty()) return;
    Article article;
    article.id = "list-" + std::to_string(verdictArticles_++);
    article.heading = Say(m::kWholeList);
    for (const lint::Diagnostic &d : verdicts) {
      SourceLine line;
      line.number = d.line;
      line.text = Shown(LineOf(list_, d.line), listUtf8_);
      line.hit = true;
      line.anchor = article.id + "-L" + std::to_string(d.line);
      article.source.push_back(std::move(line));
    }
    article.diagnostics = std::move(verdicts);
    sink->Write(report::ArticleHtml(article));
  }

  // The doctor's second run: each entry written when its last diagnostic has come.
  bool ArticlePass(Sink *sink, int *status) {
    lint::FileSource source(size_t{1} << 20, kListSizeLimit);
    std::string error;
    if (!source.Open(options_.listPath, &error)) return Unreadable(source, error, status);
    EntryWalk walk(list_);
    std::vector<lint::Diagnostic> held, verdicts;
    lint::Piece heldPiece;
    size_t heldEnd = 0, shown = 0, leftOut = 0;
    bool holding = false;
    auto flush = [&] {
      if (holding) WriteEntry(sink, heldPiece, heldEnd, std::move(held));
      held.clear();
      holding = false;
    };
    auto emit = [&](const lint::Diagnostic &d) {
      if (shown >= kReportDiagnosticLimit || !sink->ok()) {
        ++leftOut;
        return;
      }
      ++shown;
      if (IsListVerdict(d.check) || !walk.Has() || (holding && d.line < heldPiece.line)) {
        verdicts.push_back(d);
        return;
      }
      WriteVerdicts(sink, std::move(verdicts));
      verdicts.clear();
      const bool moved = walk.ToLine(d.line);
      if (moved || !holding) {
        flush();
        heldPiece = walk.Current();
        heldEnd = walk.EndLine();
        holding = true;
      }
      held.push_back(d);
    };
    lint::LintCounts counts;
    if (!lint::Lint(source, {}, emit, &counts, &error)) return Unreadable(source, error, status);
    flush();
    WriteVerdicts(sink, std::move(verdicts));
    sink->Write(report::ProblemsEnd(leftOut, kReportDiagnosticLimit));
    return true;
  }

  void WriteTable(Sink *sink) {
    std::vector<size_t> offsets;
    const std::vector<std::string> crcs = FindKeyTexts(list_, &offsets);
    const bool limited = crcs.size() > kReportRowLimit;
    // Which keys get a row: all, or past the limit those of entries with diagnostics.
    EntryWalk walk(list_);
    size_t mark = 0;
    std::vector<size_t> rows;
    std::vector<const EntryMarks *> rowMarks;
    std::vector<uint64_t> entryOffsets;
    for (size_t i = 0; i < crcs.size(); ++i) {
      walk.ToOffset(offsets[i]);
      const uint64_t entry = walk.Current().offset;
      while (mark < marks_.size() && marks_[mark].offset < entry) ++mark;
      const EntryMarks *marks = mark < marks_.size() && marks_[mark].offset == entry ? &marks_[mark] : nullptr;
      if (limited && (marks == nullptr || rows.size() >= kReportRowLimit)) continue;
      rows.push_back(i);
      rowMarks.push_back(marks);
      entryOffsets.push_back(entry);
    }
    sink->Write(report::TableStart(summary_, rows.size()));
    uint64_t previousEntry = UINT64_MAX;
    for (size_t r = 0; r < rows.size() && sink->ok(); ++r) {
      const size_t i = rows[r];
      report::TableRow row;
      const Row &filled = RowFor(crcs[i], false);
      row.row = &filled;
      // The first key of an entry is the row its diagnostics link back to.
      row.id = entryOffsets[r] != previousEntry ? "row-" + std::to_string(entryOffsets[r]) : "row-" + std::to_string(entryOffsets[r]) + "-" + std::to_string(i);
      previousEntry = entryOffsets[r];
      row.listIsUtf8 = listUtf8Table_;
      if (const EntryMarks *marks = rowMarks[r]) {
        row.articleId = ArticleId(marks->offset);
        row.errors = marks->errors;
        row.warnings = marks->warnings;
        for (size_t c = 0; c < static_cast<size_t>(lint::Check::kCount); ++c) {
          if (marks->codes >> c & 1) row.codes.push_back(static_cast<lint::Check>(c));
        }
      }
      sink->Write(report::TableRowHtml(row));
    }
    sink->Write(report::TableEnd(crcs.size(), rows.size(), kReportRowLimit, limited));
  }

 public:
  void SetSize(uint64_t size) { size_ = size; }
  void SetTableEncoding(bool utf8) { listUtf8Table_ = utf8; }

 private:
  const Options &options_;
  std::string list_;
  const LoadedPlugin &plugin_;
  report::Summary summary_;
  std::string fixed_;
  HunkCollector hunks_;
  size_t nextHunk_ = 0, verdictArticles_ = 0;
  bool listUtf8_ = false, listUtf8Table_ = false;
  uint64_t size_ = 0;
  std::vector<EntryMarks> marks_;
  std::unordered_map<std::string, Row> rows_;
  Row spare_;
};

uint64_t FileSize(const std::string &path) {
  std::FILE *file = OpenForReading(path);
  if (file == nullptr) return 0;
  uint64_t size = 0;
  char block[1 << 16];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) size += got;
  std::fclose(file);
  return size;
}

// The report to `outputPath` ("-": standard output); the exit status.
int WriteReport(const Options &options, const std::string &outputPath) {
  const std::string listName = TerminalText(options.listPath);
  std::string list, error;
  ListFileFacts facts;
  if (!ReadListFile(options.listPath, &list, &error, &facts)) {
    WriteUtf8(Stream::Err, "quorvel-probe: " + error + "\n");
    return kExitUnavailable;
  }
  LoadedPlugin plugin;
  const std::string pluginPath = options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath;
  if (!LoadPlugin(pluginPath, &plugin, &error)) {
    WriteUtf8(Stream::Err, "quorvel-probe: " + error + "\n");
    return kExitUnavailable;
  }
  const bool tableUtf8 = DeclaresUtf8(list);
  ReportMaker maker(options, std::move(list), plugin);
  maker.SetSize(FileSize(options.listPath));
  maker.SetTableEncoding(tableUtf8);
  int status = kExitDone;
  if (!maker.Prepare(&status)) return status;

  const bool toStandardOutput = outputPath == "-";
  // The page is written beside REPORT.html and takes its place only once complete, as
  // --fix writes FIXED: a failed or interrupted run leaves the old report, or nothing.
  fix::OutputFile output;
  if (!toStandardOutput && !output.Open(outputPath)) {
    WriteUtf8(Stream::Err, Say(m::kCannotWrite, {TerminalText(outputPath), ErrnoReason(errno != 0 ? errno : EIO)}));
    return kExitWriteFailed;
  }
  std::FILE *out = toStandardOutput ? fix::BinaryStandardOutput() : output.file();
  Sink sink(out);
  const bool made = maker.Write(&sink, &status);
  const bool written = sink.Flush();
  if (!made || !written) {
    output.Abandon();
    if (!made) return status;
    if (toStandardOutput) return OutputFailed();
    WriteUtf8(Stream::Err, Say(m::kCannotWrite, {TerminalText(outputPath), ErrnoReason(sink.error())}));
    return kExitWriteFailed;
  }
  if (!toStandardOutput && !output.Commit()) {
    WriteUtf8(Stream::Err, Say(m::kCannotWrite, {TerminalText(outputPath), ErrnoReason(errno != 0 ? errno : EIO)}));
    return kExitWriteFailed;
  }
  if (!toStandardOutput) WriteUtf8(Stream::Err, Say(m::kWrittenTo, {listName, TerminalText(outputPath)}));
  return kExitDone;
}

}  // namespace

int RunReport(const Options &options) { return WriteReport(options, options.outputPath); }

#if defined(_WIN32)
int RunDroppedReport(const std::string &listPath, bool *wait) {
  *wait = true;
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return kExitWriteFailed;
  std::string name = FileNameOf(listPath);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  const std::string reportPath = WideToUtf8(std::wstring_view(folder, length)) + name + ".report.html";
  Options options;
  options.listPath = listPath;
  options.report = true;
  options.outputPath = reportPath;
  const int status = WriteReport(options, reportPath);
  if (status != kExitDone) return status;
  // The shell may hand the file to a handler that needs COM (a browser's own).
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::wstring wide = Utf8ToWide(reportPath);
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (SUCCEEDED(com)) CoUninitialize();
  if (result > 32) {
    WriteUtf8(Stream::Err, Say(m::kOpening));
    *wait = false;
    return kExitDone;
  }
  WriteUtf8(Stream::Err, Say(m::kNoBrowser, {TerminalText(reportPath), "ShellExecute " + std::to_string(static_cast<long long>(result))}));
  return kExitUnavailable;
}
#endif

}  // namespace quorvel::probe
