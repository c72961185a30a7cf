// lint_diagnostics.h - the list doctor: every mistake in a game list, with its line.
//
// Two passes over the list's entries. The first judges the encoding (what the plug-in
// will do, against what the bytes are) and indexes the CRCs; the second names each
// problem once, entry by entry, in line order, as it goes: nothing but the entry being
// read and the index is held.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lint/cell_view.h"
#include "lint/crc_index.h"
#include "lint/entry_reader.h"
#include "lint/lint_codes.h"
#include "lint/list_stream.h"
#include "lint/pasted_list.h"

namespace quorvel::probe::lint {

// Where the entries come from: a file (ListStream) or, in tests, a text in memory.
class PieceSource {
 public:
  virtual ~PieceSource() = default;
  virtual bool Next(Piece *piece, std::string *error) = 0;
  virtual bool Rewind(std::string *error) = 0;
  virtual bool SawNul() const = 0;
  virtual size_t NulLine() const = 0;
  // After the last pass: the entry markers after the NUL, which the host never reads, or
  // nothing where the source cannot count them.
  virtual std::optional<uint64_t> MarkersAfterNul() = 0;
  // Whether that count is only a lower bound (a stream read a little way past the NUL).
  virtual bool MarkersAfterNulAtLeast() const { return false; }
  virtual std::string_view Head() const = 0;  // the first bytes, NULs included
  // The memory of the pieces read given back, where the caller reads no more of them
  // before a Rewind: --fix goes on to read its corrected text with other readers, and an
  // entry of megabytes need not stay held meanwhile.
  virtual void Release() {}
};

class FileSource : public PieceSource {
 public:
  explicit FileSource(size_t block = size_t{1} << 20, uint64_t limit = uint64_t{1} << 30)
      : stream_(block, limit) {}
  bool Open(const std::string &path, std::string *error) { return stream_.Open(path, error); }
  bool Adopt(std::FILE *file, std::string *error) { return stream_.Adopt(file, error); }
  bool Next(Piece *piece, std::string *error) override { return stream_.Next(piece, error); }
  bool Rewind(std::string *error) override { return stream_.Rewind(error); }
  void Release() override { stream_.Release(); }
  bool SawNul() const override { return stream_.SawNul(); }
  size_t NulLine() const override { return stream_.NulLine(); }
  std::optional<uint64_t> MarkersAfterNul() override { return stream_.MarkersAfterNul(); }
  bool MarkersAfterNulAtLeast() const override { return !stream_.AfterNulComplete(); }
  std::string_view Head() const override { return stream_.Head(); }
  bool TooLarge() const { return stream_.TooLarge(); }
  bool SpoolFailed() const { return stream_.SpoolFailed(); }
  int SpoolErrno() const { return stream_.SpoolErrno(); }
  uint64_t Limit() const { return stream_.Limit(); }

 private:
  ListStream stream_;
};

class MemorySource : public PieceSource {
 public:
  explicit MemorySource(std::string_view bytes);
  bool Next(Piece *piece, std::string *error) override;
  bool Rewind(std::string *) override;
  bool SawNul() const override { return nul_; }
  size_t NulLine() const override { return nulLine_; }
  // Within the file limit, as a file read in blocks counts them.
  std::optional<uint64_t> MarkersAfterNul() override {
    constexpr uint64_t kLimit = uint64_t{1} << 30;
    if (!nul_ || text_.size() + 1 >= kLimit) return 0;
    const std::string_view after = bytes_.substr(text_.size() + 1);
    return CountMarkers(after.substr(0, static_cast<size_t>(std::min<uint64_t>(after.size(), kLimit - text_.size() - 1))));
  }
  std::string_view Head() const override { return bytes_.substr(0, 4); }

 private:
  std::string_view bytes_, text_;
  bool nul_ = false;
  size_t nulLine_ = 0, at_ = 0, line_ = 1;
  bool first_ = true;
};

// What a diagnostic says the host shows for one column, as the cell view computed it.
struct Claim {
  size_t column = 0;  // 0-7 as the host's columns, or kNumericPriceColumn
  Cell cell;
  bool quoted = true;  // the message quotes it (ShownCell); false: said of the whole row
};

// A fix-it: the list's bytes [begin, end) (offsets in the file) replaced by `replacement`,
// written in the list's own encoding. A diagnostic's fix-its together are its one
// mechanical correction; --fix, the report and an editor apply exactly these.
struct Edit {
  uint64_t begin = 0, end = 0;
  std::string replacement;
};

struct Diagnostic {
  size_t line = 1;   // 1-based: the line of the faulty markup or element
  Check check{};
  std::string crc;     // the entry's CRC as UTF-8, "-" when there is none
  std::string message; // UTF-8, in the language of this run
  size_t hidden = 0;   // more of the same kind in the entry, counted in the message only
  // The cells the message claims, for the key written at claimKeyLine as claimKey (its
  // bytes), with the list read as UTF-8 or not (claimUtf8: where the whole list is read
  // in the wrong encoding, what the host shows once that is fixed). Kept so that a test
  // can hold every claim to the real exports.
  std::vector<Claim> claims{};
  std::string claimKey{};
  size_t claimKeyLine = 0;
  bool claimUtf8 = false;
  // Where the mistake begins and what it names ends: 1-based lines and columns, a column
  // counted in characters of the list's encoding from the start of its line; the same
  // span as byte offsets in the file. 0 where not known (a verdict on the whole list).
  size_t column = 0, endLine = 0, endColumn = 0;
  uint64_t begin = 0, end = 0;
  std::vector<Edit> fixes{};  // empty: no mechanical correction
};

// What the first pass learns.
struct ListFacts {
  // The plug-in's decision: "UTF-8" (any case) before the first "?>", or anywhere when
  // there is none.
  bool pluginUtf8 = false;
  enum class Why { kNone, kDeclaration, kComment, kValue, kElsewhere } why = Why::kNone;
  size_t utf8NameLine = 0;
  bool bom = false;
  // Values of the eight elements that hold a byte above 0x7F, by the reading that makes
  // sense of them (lint/encoding_reading.h): only UTF-8, only code page 932, or both.
  size_t utf8Values = 0, otherValues = 0, eitherValues = 0;
  size_t firstUtf8Line = 0, firstOtherLine = 0;
  size_t markers = 0;
  size_t closedEntries = 0;  // entries with a "</GAME>" of their own (outside comments)
  // The XML declaration "<?xml ... ?>" at the start of the list, if any: its line, its
  // text (cut) and the encoding it names ("" for none).
  size_t declarationLine = 0;
  std::string declaration, declaredEncoding;
  bool blank = true;  // nothing but white space before the end of the text
  // A "<!--" never closed: its line (0: none) and the entries after it.
  size_t unclosedCommentLine = 0;
  uint64_t entriesInUnclosedComment = 0;
  // A second "<?xml ...?>" in mid-list (a half list pasted from another file).
  PastedList pasted;
  CrcIndex crcs;

  bool HasNonAscii() const { return utf8Values + otherValues + eitherValues > 0; }
  size_t NonAsciiValues() const { return utf8Values + otherValues + eitherValues; }
  // What the bytes are: UTF-8 when most values say so; on a tie, or where only values
  // that make sense either way tell, what the plug-in reads (nothing to say then). A
  // byte-order mark is mentioned, never counted: the plug-in does not look at it, and an
  // editor may have put it before code page 932 text.
  bool BytesUtf8() const {
    if (utf8Values > otherValues) return true;
    if (utf8Values < otherValues) return false;
    return pluginUtf8;
  }
  // The values a reading in the wrong encoding garbles: those of the bytes' encoding.
  size_t GarbledValues() const { return (BytesUtf8() ? utf8Values : otherValues) + eitherValues; }
  bool Mismatch() const { return HasNonAscii() && pluginUtf8 != BytesUtf8(); }
};

struct LintSettings {
  std::set<Check> ignored;  // --ignore
};

struct LintCounts {
  size_t entries = 0;  // entry markers the plug-in sees
  size_t errors = 0, warnings = 0, ignored = 0;
};

// The whole run: calls emit for each diagnostic in line order (the encoding verdict
// first). False with *error set when the source could not be read.
bool Lint(PieceSource &source, const LintSettings &settings,
          const std::function<void(const Diagnostic &)> &emit, LintCounts *counts,
          std::string *error);

// The same, calling pieceDone after each piece's diagnostics are emitted, while the
// piece is still valid: --fix applies their fix-its to it and writes it. Each diagnostic
// is dropped once emit returns, so emit may take its fix-its rather than copy them (a
// whole value of megabytes, or an edit for each of a value's many mistakes).
bool Lint(PieceSource &source, const LintSettings &settings,
          const std::function<void(Diagnostic &)> &emit, LintCounts *counts, std::string *error,
          const std::function<void(const Piece &)> &pieceDone);

// The first pass alone.
bool GatherFacts(PieceSource &source, ListFacts *facts, std::string *error);

// "LIST:LINE:COL: error: CRC: message [code]\n" (--format gcc, formats/format_gcc.cpp)
std::string FormatDiagnostic(const std::string &listName, const Diagnostic &diagnostic);

}  // namespace quorvel::probe::lint
