// list_scan_test.cpp - finding the key elements' texts and the list's encoding; reading a
// list file as a host would get it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "host/list_scan.h"
#include "messages/message.h"

namespace quorvel::probe {
namespace {

TEST(FindKeyTexts, Table) {
  struct Case {
    const char *what;
    std::string text;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"two entries", "<GAME><ROMCRC>1A</ROMCRC></GAME><GAME><ROMCRC>2B</ROMCRC></GAME>", {"1A", "2B"}},
      {"any letter case", "<game><romcrc>ab</RomCrc><Game><ROMcrc>CD</romCRC>", {"ab", "CD"}},
      {"attributes on the opening tag", "<ROMCRC kind=\"crc32\">0F</ROMCRC>", {"0F"}},
      {"white space is part of the text", "<ROMCRC> 0F </ROMCRC>", {" 0F "}},
      {"empty element", "<ROMCRC></ROMCRC>", {""}},
      {"duplicates both count", "<ROMCRC>AA</ROMCRC><ROMCRC>AA</ROMCRC>", {"AA", "AA"}},
      {"a longer name is another element", "<ROMCRCX>1</ROMCRCX><ROMCRC2>2</ROMCRC2>", {}},
      {"a closing tag of another element", "<ROMCRC>1</TITLE><ROMCRC>2</ROMCRC>", {"2"}},
      {"self-closing", "<ROMCRC/><ROMCRC>3</ROMCRC>", {"3"}},
      {"unclosed at the end", "<ROMCRC>1A", {}},
      {"opening tag cut off", "<ROMCRC", {}},
      // The first opening tag takes the element; the scan goes on after its close.
      {"opening tags that share one '>'", "<ROMCRC <ROMCRC a=\"1\" <ROMCRC >7</ROMCRC>", {"7"}},
      {"a run of opening tags never closed", "<GAME><ROMCRC <ROMCRC <ROMCRC ><", {}},
      {"a '<' inside the opening tag", "<ROMCRC a=\"<\">1</ROMCRC><ROMCRC>2</ROMCRC>", {"1", "2"}},
      // The plug-in matches ">CRC</ROMCRC>": whatever opened it, and from the last '>'.
      {"a misspelt opening tag", "<GAME><ROMCR>5A17C0DE</ROMCRC></GAME>", {"5A17C0DE"}},
      {"an attribute holding '>'", "<GAME><ROMCRC note=\"a>b\">6B28D1EF</ROMCRC></GAME>", {"6B28D1EF"}},
      {"a closing tag alone after the marker", "<GAME>0A1B2C3D</ROMCRC>", {"0A1B2C3D"}},
  };
  for (const Case &c : cases) EXPECT_EQ(FindKeyTexts(c.text), c.keys) << c.what;
}

// The plug-in's rule read plainly: every "</ROMCRC>" (any letter case) with a '>' before
// it makes the key from that '>' to it. The table's keys, read by the list doctor's entry
// reader, must be these, at the same places, on any mix of the pieces a list is made of.
std::vector<std::string> PlainKeyTexts(const std::string &text, std::vector<size_t> *offsets) {
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  std::vector<std::string> keys;
  offsets->clear();
  for (size_t pos = text.find("</"); pos != std::string::npos; pos = text.find("</", pos + 1)) {
    bool closing = pos + 9 <= text.size();
    for (size_t k = 0; closing && k < 9; ++k) closing = upper(text[pos + k]) == "</ROMCRC>"[k];
    if (!closing || pos == 0) continue;
    const size_t gt = text.rfind('>', pos - 1);
    if (gt == std::string::npos) continue;
    keys.push_back(text.substr(gt + 1, pos - gt - 1));
    offsets->push_back(gt + 1);
  }
  return keys;
}

TEST(FindKeyTexts, SameAsAPlainScanOnMixedPieces) {
  const char *pieces[] = {"<ROMCRC", "<romcrc ", "<ROMCRC>", ">", "<", "</ROMCRC>", "</romcrc>",
                          "<ROMCRCX>", "1A", " ", "\n", "<GAME>", "\"", "</TITLE>", "x=\"<\""};
  std::mt19937 random(20240611);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), length(0, 60);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (size_t n = length(random); n > 0; --n) text += pieces[piece(random)];
    std::vector<size_t> want, got;
    const std::vector<std::string> wantKeys = PlainKeyTexts(text, &want);
    ASSERT_EQ(FindKeyTexts(text, &got), wantKeys) << text;
    ASSERT_EQ(got, want) << text;
  }
}

TEST(DeclaresUtf8, OnlyBeforeTheFirstDeclarationEnd) {
  EXPECT_TRUE(DeclaresUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"));
  EXPECT_TRUE(DeclaresUtf8("<?xml encoding=\"utf-8\"?>"));
  EXPECT_TRUE(DeclaresUtf8("<a>utf-8</a>"));  // no "?>": the whole text counts
  EXPECT_FALSE(DeclaresUtf8("<?xml encoding=\"Shift_JIS\"?><a>UTF-8</a>"));
  EXPECT_FALSE(DeclaresUtf8(""));
}

std::string TempPath(const char *name) { return ::testing::TempDir() + name; }

void WriteBytes(const std::string &path, const std::string &bytes) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

TEST(ReadListFile, StopsAtTheFirstNulAndSaysWhetherTheFileGoesOn) {
  struct Case {
    const char *what;
    std::string bytes;
    std::string text;
    bool cut;
    size_t nul;
  };
  const std::string big(200000, 'x');  // more than one block of reading
  const Case cases[] = {
      {"no NUL", "<ROMCRC>1</ROMCRC>", "<ROMCRC>1</ROMCRC>", false, 0},
      {"text after a NUL", std::string("<ROMCRC>1</ROMCRC>\0<ROMCRC>2</ROMCRC>", 37),
       "<ROMCRC>1</ROMCRC>", true, 18},
      {"a NUL last", std::string("<ROMCRC>1</ROMCRC>\0", 19), "<ROMCRC>1</ROMCRC>", false, 0},
      {"a NUL first", std::string("\0<ROMCRC>1</ROMCRC>", 19), "", true, 0},
      {"NUL bytes only after it", std::string("ab\0\0\0", 5), "ab", true, 2},
      {"a NUL last in a later block", big + std::string(1, '\0'), big, false, 0},
      {"a NUL in a later block", big + std::string("\0y", 2), big, true, big.size()},
      {"a NUL last in the first block", std::string(65535, 'z') + std::string("\0w", 2),
       std::string(65535, 'z'), true, 65535},
      {"empty", "", "", false, 0},
  };
  const std::string path = TempPath("probe_nul_list.xml");
  for (const Case &c : cases) {
    WriteBytes(path, c.bytes);
    std::string text = "stale", error;
    ListFileFacts facts;
    ASSERT_TRUE(ReadListFile(path, &text, &error, &facts)) << c.what << ": " << error;
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(facts.cutAtNul, c.cut) << c.what;
    if (c.cut) {
      EXPECT_EQ(facts.nulOffset, c.nul) << c.what;
    }
  }
  std::remove(path.c_str());
}

TEST(ReadListFile, EndlessInputsEnd) {
  // /dev/zero: the first byte is the NUL.
  std::string text, error;
  ListFileFacts facts;
  ASSERT_TRUE(ReadListFile("/dev/zero", &text, &error, &facts)) << error;
  EXPECT_EQ(text, "");
  EXPECT_TRUE(facts.cutAtNul);

  // A pipe that never ends and holds no NUL: refused at the limit, not read on until the
  // memory runs out. The writer stops when the reader closes its end (EPIPE, the signal
  // ignored for the while).
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([fd = fds[1]] {
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  });
  const size_t limit = size_t{3} << 20;
  const bool read = ReadListFile("/dev/fd/" + std::to_string(fds[0]), &text, &error, &facts, limit);
  close(fds[0]);
  writer.join();
  std::signal(SIGPIPE, previous);
  EXPECT_FALSE(read);
  EXPECT_NE(error.find("larger than 3 MiB"), std::string::npos) << error;

  // A pipe that ends is read to its end like a file, whatever its blocks.
  ASSERT_EQ(pipe(fds), 0);
  const std::string list = "<GAME><ROMCRC>1</ROMCRC></GAME>\n" + std::string(300000, ' ');
  std::thread feeder([fd = fds[1], &list] {
    for (size_t done = 0; done < list.size();) {
      const ssize_t wrote = write(fd, list.data() + done, std::min<size_t>(1000, list.size() - done));
      if (wrote <= 0) break;
      done += static_cast<size_t>(wrote);
    }
    close(fd);
  });
  EXPECT_TRUE(ReadListFile("/dev/fd/" + std::to_string(fds[0]), &text, &error, &facts)) << error;
  feeder.join();
  close(fds[0]);
  EXPECT_EQ(text, list);
}

TEST(ReadListFile, ReportsFilesThatCannotBeRead) {
  std::string text, error;
  const std::string missing = TempPath("probe_no_such_list.xml");
  EXPECT_FALSE(ReadListFile(missing, &text, &error));
  EXPECT_EQ(error, "cannot open " + missing + ": No such file or directory");
  EXPECT_FALSE(ReadListFile("/", &text, &error));
  EXPECT_EQ(error, "cannot read /: Is a directory");
  SetLanguage(Language::kJapanese);
  EXPECT_FALSE(ReadListFile(missing, &text, &error));
  SetLanguage(Language::kEnglish);
  EXPECT_EQ(error, missing + " を開けません: ファイルやディレクトリがありません");
}

}  // namespace
}  // namespace quorvel::probe
