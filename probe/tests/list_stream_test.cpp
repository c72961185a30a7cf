// list_stream_test.cpp - the list read from a file in blocks gives the same entries, lines
// and diagnostics as the same bytes in memory, wherever the blocks happen to end.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "host/list_scan.h"
#include "lint/lint_diagnostics.h"
#include "lint/list_stream.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace quorvel::probe::lint {
namespace {

struct Seen {
  std::vector<std::string> pieces;
  std::vector<size_t> lines;
  std::vector<bool> marked;
  bool nul = false;
  size_t nulLine = 0;
  std::vector<std::string> diagnostics;
};

Seen Read(PieceSource &source) {
  Seen seen;
  Piece piece;
  std::string error;
  while (source.Next(&piece, &error)) {
    seen.pieces.emplace_back(piece.text);
    seen.lines.push_back(piece.line);
    seen.marked.push_back(piece.marked);
  }
  EXPECT_EQ(error, "");
  seen.nul = source.SawNul();
  seen.nulLine = seen.nul ? source.NulLine() : 0;
  EXPECT_TRUE(source.Rewind(&error)) << error;
  LintCounts counts;
  EXPECT_TRUE(Lint(source, {}, [&](const Diagnostic &d) { seen.diagnostics.push_back(FormatDiagnostic("L", d)); },
                   &counts, &error))
      << error;
  return seen;
}

std::string WriteTemp(const std::string &bytes) {
  char name[] = "/tmp/quorvel-list-stream-XXXXXX";
  std::string path = name;
#if !defined(_WIN32)
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  path = name;
#endif
  std::FILE *file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

// Lists made of pieces that matter to the reader: markers in every letter case and cut
// by any block end, comments across entries, line ends of all three kinds, NUL bytes.
std::string RandomList(std::mt19937 &random) {
  static const char *const kParts[] = {
      "<GAME>", "<game>", "<GaMe>", "<GAME id=\"1\">", "<GAMES>", "</GAME>", "\n", "\r\n", "\r",
      "<ROMCRC>1234ABCD</ROMCRC>", "<ROMCRC>00001234</ROMCRC>", "<ROMCRC>1234</ROMCRC>",
      "<TITLE>星の旅</TITLE>", "<IM1CRC>2005年3月5日</IM1CRC>", "<LOCATION>7</LOCATION>",
      "<!--", "-->", "<!-- lint-ignore: element-missing -->", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<", "G", "AME>", "x", "  ", "UTF-8", "?>", "<TITLE>", "</TITLE>", "\x93\xFA"};
  std::string list;
  const size_t parts = random() % 200;
  for (size_t i = 0; i < parts; ++i) list += kParts[random() % (sizeof kParts / sizeof kParts[0])];
  if (random() % 10 == 0) list.insert(random() % (list.size() + 1), 1, '\0');
  return list;
}

TEST(ListStream, BlocksGiveWhatMemoryGives) {
  std::mt19937 random(20261212);
  for (int round = 0; round < 300; ++round) {
    const std::string list = RandomList(random);
    MemorySource memory(list);
    const Seen want = Read(memory);
    const std::string path = WriteTemp(list);
    for (size_t block : {size_t{1}, size_t{2}, size_t{5}, size_t{7}, size_t{64}, size_t{1} << 20}) {
      FileSource file(block);
      std::string error;
      ASSERT_TRUE(file.Open(path, &error)) << error;
      const Seen got = Read(file);
      EXPECT_EQ(got.pieces, want.pieces) << "block " << block << ", round " << round;
      EXPECT_EQ(got.lines, want.lines) << "block " << block << ", round " << round;
      EXPECT_EQ(got.marked, want.marked) << "block " << block << ", round " << round;
      EXPECT_EQ(got.nul, want.nul) << "block " << block;
      EXPECT_EQ(got.nulLine, want.nulLine) << "block " << block;
      EXPECT_EQ(got.diagnostics, want.diagnostics) << "block " << block << ", round " << round;
    }
    std::remove(path.c_str());
  }
}

// No host can hold a list past the limit, and an endless input ends there; a NUL before
// the limit ends the text first.
TEST(ListStream, StopsAtTheLimit) {
  const std::string endless = WriteTemp(std::string(5000, 'y'));
  FileSource source(64, 1000);
  std::string error;
  ASSERT_TRUE(source.Open(endless, &error)) << error;
  LintCounts counts;
  EXPECT_FALSE(Lint(source, {}, [](const Diagnostic &) {}, &counts, &error));
  EXPECT_TRUE(source.TooLarge());
  std::remove(endless.c_str());

  const std::string cut = WriteTemp("<GAME>" + std::string(500, 'y') + std::string(1, '\0') + std::string(5000, 'y'));
  FileSource within(64, 1000);
  ASSERT_TRUE(within.Open(cut, &error)) << error;
  EXPECT_TRUE(Lint(within, {}, [](const Diagnostic &) {}, &counts, &error)) << error;
  EXPECT_FALSE(within.TooLarge());
  EXPECT_TRUE(within.SawNul());
  std::remove(cut.c_str());
}

// The entries after a NUL, which the host never reads, are counted to the limit and no
// further, whatever the blocks and wherever a block cuts a marker; memory counts alike.
TEST(ListStream, CountsTheEntriesANulHidesUpToTheLimit) {
  constexpr size_t kLimit = 100;
  std::string bytes = std::string("<GAME>a") + '\0';
  for (int i = 0; i < 20; ++i) bytes += i % 2 == 0 ? "<GAME>" : "<game>";
  // Markers begin at 8, 14, ...: the 15 from 8 to 92 end within the limit.
  const std::string path = WriteTemp(bytes);
  auto nulMessage = [&](PieceSource &source) {
    LintCounts counts;
    std::string error, message;
    EXPECT_TRUE(Lint(source, {}, [&](const Diagnostic &d) {
      if (d.check == Check::kNulByte) message = d.message;
    }, &counts, &error)) << error;
    return message;
  };
  for (const size_t block : {size_t{1}, size_t{5}, size_t{7}, size_t{64}, size_t{4096}}) {
    FileSource source(block, kLimit);
    std::string error;
    ASSERT_TRUE(source.Open(path, &error)) << error;
    EXPECT_NE(nulMessage(source).find("(the 15 entries after it are never read)"), std::string::npos) << block;
  }
  FileSource whole;
  std::string error;
  ASSERT_TRUE(whole.Open(path, &error)) << error;
  EXPECT_NE(nulMessage(whole).find("(the 20 entries after it are never read)"), std::string::npos);
  MemorySource memory(bytes);
  EXPECT_NE(nulMessage(memory).find("(the 20 entries after it are never read)"), std::string::npos);
  std::remove(path.c_str());
}

// A regular file is counted to the size it had when it was opened: a list still being
// written (a download, a log) grows while it is read, and what came after is not counted.
TEST(ListStream, CountsAfterANulNoFurtherThanTheFilesSize) {
  const std::string path = WriteTemp(std::string("<GAME>a") + '\0' + "<GAME>b");
  FileSource source;
  std::string error;
  ASSERT_TRUE(source.Open(path, &error)) << error;
  std::FILE *more = std::fopen(path.c_str(), "ab");
  ASSERT_NE(more, nullptr);
  for (int i = 0; i < 1000; ++i) std::fputs("<GAME>grown", more);
  std::fclose(more);
  LintCounts counts;
  std::string message;
  EXPECT_TRUE(Lint(source, {}, [&](const Diagnostic &d) {
    if (d.check == Check::kNulByte) message = d.message;
  }, &counts, &error)) << error;
  EXPECT_NE(message.find("(the 1 entry after it is never read)"), std::string::npos) << message;
  std::remove(path.c_str());
}

// The doctor and the table stop at the same point: the text before the first NUL may
// hold up to the limit, whatever the blocks and wherever the NUL falls in one.
TEST(ListStream, TheTablesLimitAndNulRule) {
  constexpr size_t kLimit = 1000;
  for (const size_t nulAt : {size_t{999}, size_t{1000}, size_t{1001}, size_t{1100}, size_t{0} - 1}) {
    std::string bytes = "<GAME>" + std::string(4000, 'y');
    if (nulAt < bytes.size()) bytes[nulAt] = '\0';
    const std::string path = WriteTemp(bytes);
    std::string text, error;
    const bool tableReads = ReadListFile(path, &text, &error, nullptr, kLimit);
    for (const size_t block : {size_t{64}, size_t{700}, size_t{4096}}) {
      FileSource source(block, kLimit);
      ASSERT_TRUE(source.Open(path, &error)) << error;
      LintCounts counts;
      const bool doctorReads = Lint(source, {}, [](const Diagnostic &) {}, &counts, &error);
      EXPECT_EQ(doctorReads, tableReads) << "NUL at " << nulAt << ", blocks of " << block;
      EXPECT_EQ(source.TooLarge(), !tableReads) << "NUL at " << nulAt << ", blocks of " << block;
    }
    EXPECT_EQ(tableReads, nulAt <= kLimit) << nulAt;
    std::remove(path.c_str());
  }
}

TEST(ListStream, LineBreaksOfEveryKind) {
  const struct {
    const char *text;
    size_t breaks;
  } cases[] = {{"", 0}, {"a\nb", 1}, {"a\r\nb", 1}, {"a\rb", 1}, {"\r\r\n\n", 3}, {"a\r", 1}, {"\n\r", 2}};
  for (const auto &c : cases) EXPECT_EQ(CountLineBreaks(c.text), c.breaks) << c.text;
}

}  // namespace
}  // namespace quorvel::probe::lint
