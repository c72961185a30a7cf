// probe_cli_test.cpp - the built probe run as a user runs it: exit codes, messages, output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int status = -1;  // exit status; a crash fails the test where it happens
  std::string out, err;
};

std::string Quote(const std::string &arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// How to run the probe: its arguments, the locale variables it sees (none but LANG=C
// unless given, so that the messages are English whatever the test's own environment),
// where its standard output goes (captured when empty), and a limit after which it is
// killed, only to stop a hang.
struct Invocation {
  std::vector<std::string> args;
  std::vector<std::string> env = {"LANG=C"};
  std::string stdoutTo;
  int killAfterSeconds = 0;
};

Outcome RunProbe(const Invocation &run) {
  const std::string errPath = std::string(QUORVEL_SCRATCH) + "/probe_cli_stderr.txt";
  std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANG";
  for (const auto &variable : run.env) command += " " + Quote(variable);
  if (run.killAfterSeconds > 0) command += " timeout -s KILL " + std::to_string(run.killAfterSeconds);
  command += " " + Quote(QUORVEL_PROBE);
  for (const auto &arg : run.args) command += " " + Quote(arg);
  command += " 2>" + Quote(errPath) + " </dev/null";
  if (!run.stdoutTo.empty()) command += " >" + Quote(run.stdoutTo);
  Outcome outcome;
  std::FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) outcome.out.append(chunk, got);
  const int wait = pclose(pipe);
  outcome.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  outcome.err = ReadFile(errPath);
  // The shell reports a program killed by a signal as 128 + the signal (timeout: 137).
  EXPECT_LT(outcome.status, 128) << "the probe crashed or hung: " << command;
  return outcome;
}

Outcome RunProbe(const std::vector<std::string> &args) { return RunProbe(Invocation{args, {"LANG=C"}, "", 0}); }

const std::string kSamples = QUORVEL_SAMPLES;
const std::string kUtf8Sample = kSamples + "/games-utf8.xml";

std::string Scratch(const std::string &name) { return std::string(QUORVEL_SCRATCH) + "/" + name; }

TEST(ProbeCli, RefusesBadArgumentsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char *message;
  };
  const Case cases[] = {
      {{}, 2, "no list file given"},
      {{"--csv", "--json", kUtf8Sample}, 2, "cannot be used together"},
      {{kUtf8Sample, "--crc"}, 2, "--crc needs a value"},
      {{"--crc-kind", "eight", kUtf8Sample}, 2, "--crc-kind needs a whole number"},
      {{"--frobnicate", kUtf8Sample}, 2, "unknown option --frobnicate"},
      {{kUtf8Sample, kUtf8Sample}, 2, "one list file only"},
      {{"--plugin", Scratch("no-such-plugin.so"), kUtf8Sample}, 3, "cannot load"},
      {{"--plugin", kUtf8Sample, kUtf8Sample}, 3, "cannot load"},  // not a library at all
  };
  for (const Case &c : cases) {
    const Outcome o = RunProbe(c.args);
    EXPECT_EQ(o.status, c.status) << c.message;
    EXPECT_EQ(o.err.rfind("quorvel-probe: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "") << c.message;
  }
}

TEST(ProbeCli, UnreadableListsAreReportedNotCrashedOn) {
  struct Case {
    std::string path;
    const char *message;
  };
  const Case cases[] = {
      {Scratch("no-such-list.xml"), "cannot open"},
      {kSamples, "cannot read"},  // a folder opens on Linux and fails on reading
  };
  for (const Case &c : cases) {
    const Outcome o = RunProbe({c.path});
    EXPECT_EQ(o.status, 3) << c.path;
    EXPECT_NE(o.err.find(std::string(c.message) + " " + c.path), std::string::npos) << o.err;
  }
}

// The first control character a terminal would act on, as "U+XXXX at N", or "" when the
// text holds none: C0 but the line feed, DEL, C1 and the bidi controls.
std::string FirstRawControl(const std::string &text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
    unsigned cp = 0;
    if ((b < 0x20 && b != '\n') || b == 0x7F) cp = b;
    else if (b == 0xC2 && next >= 0x80 && next <= 0x9F) cp = next;
    else if (b == 0xD8 && next == 0x9C) cp = 0x061C;
    else if (b == 0xE2 && next == 0x80 && (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE)))
      cp = 0x2000 + (third - 0x80);
    else if (b == 0xE2 && next == 0x81 && third >= 0xA6 && third <= 0xA9) cp = 0x2040 + (third - 0x80);
    if (cp != 0 || (b == 0 && i < text.size())) {
      char where[48];
      std::snprintf(where, sizeof where, "U+%04X at %zu", cp, i);
      return where;
    }
  }
  return "";
}

// Whatever a list, its file name or an argument holds, no control character reaches the
// terminal raw: in the table, the doctor's lines in both languages, and every message.
TEST(ProbeCli, NoControlCharacterReachesTheTerminalRaw) {
  // ESC, CSI (U+009B), OSC (U+009D), a right-to-left override and a bidi isolate in
  // values and the key; a file name with an OSC sequence and a line break in it.
  const std::string hostile = "\x1B[31m\xC2\x9B" "2J\xC2\x9D" "0;x\x07\xE2\x80\xAE" "evil\xE2\x81\xA6\xD8\x9C\x7F";
  const std::string list = Scratch("ctl-\x1B]0;t\x07\nx.xml");
  WriteFile(list, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAME><ROMCRC>0000BEEF</ROMCRC><TITLE>" + hostile +
                      "</TITLE><PUBLISHER>&#" + hostile + ";</PUBLISHER><SOURCEROM>a</SOURCEROM><IM2CRC>1</IM2CRC>"
                      "<IM1CRC>" + hostile + "</IM1CRC><LOCATION>" + hostile + "</LOCATION><RELEASENUMBER>" + hostile +
                      "</RELEASENUMBER><SAVETYPE>" + hostile + "</SAVETYPE></GAME>\n"
                      "<GAME><ROMCRC>" + hostile + "</ROMCRC><TITLE>t</TITLE></GAME>\n"
                      "<!-- lint-ignore: " + hostile + " -->\n");
  const std::string escape = "\x1B]0;x\x07\n";
  struct Case {
    const char *what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    const char *shown;  // an escape the output must hold
  };
  const Case cases[] = {
      {"the table", {list}, {"LANG=C"}, "\\u202E"},
      {"the doctor", {"--lint", list}, {"LANG=C"}, "\\u009B"},
      {"the doctor in Japanese", {"--lint", list}, {"LANG=ja_JP.UTF-8"}, "\\u009D"},
      {"a CRC no entry holds", {"--crc", escape + "\xC2\x9B", list}, {"LANG=C"}, "\\x1B]0;x\\x07\\n\\u009B"},
      {"an unknown option", {"--" + escape, list}, {"LANG=C"}, "\\x1B"},
      {"an unknown code to --ignore", {"--lint", "--ignore", escape, list}, {"LANG=C"}, "\\x1B"},
      {"a plug-in that does not load", {"--plugin", Scratch(escape), list}, {"LANG=C"}, "\\x07\\n"},
      {"a list that does not open", {Scratch("none" + escape)}, {"LANG=C"}, "\\x07\\n"},
  };
  for (const Case &c : cases) {
    const Outcome o = RunProbe(Invocation{c.args, c.env, "", 0});
    EXPECT_EQ(FirstRawControl(o.out), "") << c.what << "\n" << o.out;
    EXPECT_EQ(FirstRawControl(o.err), "") << c.what << "\n" << o.err;
    EXPECT_NE((o.out + o.err).find(c.shown), std::string::npos) << c.what << "\n" << o.out << o.err;
  }
  // The machine formats keep their own rules: JSON escapes, CSV carries the value's bytes.
  const Outcome json = RunProbe({"--json", list});
  EXPECT_NE(json.out.find("\"crc\": \"\\u001B[31m\xC2\x9B" "2J"), std::string::npos) << json.out;
  const Outcome csv = RunProbe({"--csv", list});
  EXPECT_NE(csv.out.find("\r\n\x1B[31m\xC2\x9B" "2J"), std::string::npos) << csv.out;
}

// A list from a pipe is kept for the doctor's second reading in a temporary file in
// $TMPDIR that nothing leaves behind; where that file cannot be made or written, the
// message says so (not "cannot read the list").
TEST(ProbeCli, LintKeepsAPipeInTmpdir) {
  auto lintPipe = [](const std::string &tmpdir, Outcome *o) {
    const std::string errPath = Scratch("probe_cli_pipe_stderr.txt");
    const std::string command = "cat " + Quote(kUtf8Sample) + " | env -u LC_ALL -u LC_MESSAGES LANG=C TMPDIR=" +
                                Quote(tmpdir) + " " + Quote(QUORVEL_PROBE) + " --lint /dev/stdin 2>" + Quote(errPath);
    std::FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) o->out.append(chunk, got);
    const int wait = pclose(pipe);
    o->status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    o->err = ReadFile(errPath);
  };
  const std::string folder = Scratch("spool-folder");
  ASSERT_EQ(std::system(("rm -rf " + Quote(folder) + " && mkdir " + Quote(folder)).c_str()), 0);
  Outcome piped;
  lintPipe(folder, &piped);
  const Outcome file = RunProbe({"--lint", kUtf8Sample});
  EXPECT_EQ(piped.status, file.status) << piped.err;
  std::string named = file.out;
  for (size_t at = named.find(kUtf8Sample); at != std::string::npos; at = named.find(kUtf8Sample, at)) {
    named.replace(at, kUtf8Sample.size(), "/dev/stdin");
  }
  EXPECT_EQ(piped.out, named);
  EXPECT_EQ(std::system(("test -z \"$(ls -A " + Quote(folder) + ")\"").c_str()), 0) << "a file was left in " << folder;
  Outcome nowhere;
  lintPipe(Scratch("no-such-folder"), &nowhere);
  EXPECT_EQ(nowhere.status, 3) << nowhere.err;
  EXPECT_NE(nowhere.err.find("kept in a temporary file in " + Scratch("no-such-folder") + " for its second reading"),
            std::string::npos) << nowhere.err;
}

// --report: the page to standard output or a file; a list it cannot read leaves no file, a
// failed write says so and never removes what was there before (here a device).
TEST(ProbeCli, ReportWritesAPageOrSaysWhyNot) {
  const Outcome page = RunProbe({"--report", kUtf8Sample, "--output", "-"});
  EXPECT_EQ(page.status, 0) << page.err;
  EXPECT_EQ(page.out.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
  EXPECT_EQ(page.out.substr(page.out.size() - 8), "</html>\n");
  EXPECT_EQ(page.err, "");

  const std::string file = Scratch("report_cli.html");
  std::remove(file.c_str());
  const Outcome written = RunProbe({"--report", "--lang", "ja", kUtf8Sample, "--output", file});
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(ReadFile(file).rfind("<!DOCTYPE html>\n<html lang=\"ja\">", 0), 0u);

  std::remove(file.c_str());
  const Outcome unreadable = RunProbe({"--report", Scratch("no_such_list.xml"), "--output", file});
  EXPECT_EQ(unreadable.status, 3);
  EXPECT_NE(unreadable.err.find("no_such_list.xml"), std::string::npos);
  EXPECT_FALSE(std::ifstream(file).good()) << "a report of a list that could not be read";

  const Outcome full = RunProbe({"--report", kUtf8Sample, "--output", "/dev/full"});
  EXPECT_EQ(full.status, 4);
  EXPECT_NE(full.err.find("cannot write the report /dev/full"), std::string::npos) << full.err;
  EXPECT_TRUE(std::ifstream("/dev/full").good()) << "the device was removed";
}

TEST(ProbeCli, HelpExplainsAndSucceeds) {
  const Outcome o = RunProbe({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("Usage: quorvel-probe"), std::string::npos);
  EXPECT_NE(o.out.find("--check"), std::string::npos);
}

// A small list in code page 932 (no declaration), one field in a form that needs quoting.
const std::string kSmallList =
    "<GAME><ROMCRC>0000BEEF</ROMCRC><TITLE>\x93\xFA\x96\x7B, \"Two\"</TITLE>"
    "<PUBLISHER>Oak</PUBLISHER><SOURCEROM></SOURCEROM><IM2CRC>1,980\x89\x7E</IM2CRC>"
    "<IM1CRC>2005\x94\x4E" "3\x8C\x8E" "5\x93\xFA</IM1CRC><LOCATION>7</LOCATION>"
    "<RELEASENUMBER>12</RELEASENUMBER><SAVETYPE>1994</SAVETYPE></GAME>\n"
    "<GAME><ROMCRC>BEEF</ROMCRC><TITLE>Second</TITLE></GAME>\n";

TEST(ProbeCli, CsvForASmallList) {
  const std::string list = Scratch("small.xml");
  WriteFile(list, kSmallList);
  const Outcome o = RunProbe({"--csv", list});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "CRC,Title,Maker,Genre,Price,SaleDate,Country,ImgNum,Year\r\n"
            "0000BEEF,\"日本, \"\"Two\"\"\",Oak,,\"1,980円\",2005-03-05,(J),12,1994\r\n"
            // "BEEF" is padded to 0000BEEF first, so the host sees the first entry again.
            "BEEF,\"日本, \"\"Two\"\"\",Oak,,\"1,980円\",2005-03-05,(J),12,1994\r\n");
  EXPECT_NE(o.err.find("2 entries, 28 calls, whole fill "), std::string::npos) << o.err;

  // The same CRC with no padding finds the second entry, which lacks most elements.
  const Outcome plain = RunProbe({"--csv", "--crc", "beef", "--crc-kind", "2", list});
  EXPECT_EQ(plain.out.substr(plain.out.find("\r\n") + 2),
            "beef,Second,FieldNotFound,FieldNotFound,FieldNotFound,FieldNotFound,"
            "FieldNotFound,FieldNotFound,FieldNotFound\r\n");
}

TEST(ProbeCli, CrcOnTheCommandLine) {
  const std::string list = Scratch("small-crc.xml");
  WriteFile(list, kSmallList);
  // A 0x prefix is how hosts and people often write a CRC; the list never does.
  for (const char *crc : {"0x0000BEEF", "0X0000beef", "0xbeef"}) {
    const Outcome o = RunProbe({"--csv", "--crc", crc, list});
    EXPECT_EQ(o.status, 0) << crc << ": " << o.err;
    EXPECT_NE(o.out.find("\r\n" + std::string(crc).substr(2) + ",\"日本, "), std::string::npos)
        << crc << ": " << o.out;
  }
  // A CRC no entry holds: one line that says so, no table, exit status 1.
  struct Case {
    std::vector<std::string> args;
    std::string crc;  // as the message names it
  };
  const Case cases[] = {
      {{"--crc", "12345678", list}, "12345678"},
      {{"--json", "--crc=0x12345678", list}, "12345678"},
      {{"--csv", "--crc", "00beef", "--crc-kind", "2", list}, "00beef"},  // unpadded, so neither key
  };
  for (const Case &c : cases) {
    const Outcome o = RunProbe(c.args);
    EXPECT_EQ(o.status, 1) << c.crc;
    EXPECT_EQ(o.out, "") << c.crc;
    EXPECT_NE(o.err.find("quorvel-probe: no entry of " + list + " holds CRC " + c.crc), std::string::npos)
        << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  }
}

TEST(ProbeCli, TableShowsJapaneseAsUtf8) {
  const Outcome o = RunProbe({kUtf8Sample});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("Harnet氏のTrevassa日本語のリネームデータを拝借します。"), std::string::npos);
  // Columns line up by terminal width: seven wide characters take fourteen cells.
  EXPECT_NE(o.out.find("3F1A0C27  星屑キャラバン      ミナモ電子遊戯        アクション"),
            std::string::npos) << o.out;
  // A sale date cut by the host's 11-byte buffer ends in a lead byte: shown as U+FFFD.
  EXPECT_NE(o.out.find("2005-03上\xEF\xBF\xBD"), std::string::npos);
  EXPECT_NE(o.out.find("17 entries, 234 calls, whole fill "), std::string::npos) << o.out;
  // The list in code page 932 gives the same table.
  const Outcome sjis = RunProbe({kSamples + "/games-sjis.xml"});
  auto body = [](const std::string &out) { return out.substr(0, out.rfind("17 entries")); };
  EXPECT_EQ(body(sjis.out), body(o.out));
}

// A list written on Windows may hold a kanji by its NEC-selected or IBM code (ED 95 and
// FA B1 are both 﨑, EE E0 is 髙, 87 90 ≒, FA 4A Ⅰ, EE EF ⅰ): every view shows them as
// Windows reads them, the list doctor's quotes included, never as U+FFFD.
TEST(ProbeCli, ShowsTheNecAndIbmDuplicatesAsWindowsDoes) {
  const std::string list = Scratch("duplicates.xml");
  WriteFile(list,
            "<GAME><ROMCRC>0000BEEF</ROMCRC><TITLE>\x97\x7A\xED\x95</TITLE>"
            "<PUBLISHER>\xEE\xE0\x8B\xB4 \xFA\xB1</PUBLISHER><SOURCEROM>\x87\x90\xFA\x4A\xEE\xEF</SOURCEROM>"
            "<IM2CRC>1980</IM2CRC><IM1CRC>2005\x94\x4E" "3\x8C\x8E" "5\x93\xFA</IM1CRC><LOCATION>7</LOCATION>"
            "<RELEASENUMBER>12</RELEASENUMBER><SAVETYPE>1994\xED\x95</SAVETYPE></GAME>\n");
  const std::string fffd = "\xEF\xBF\xBD";
  const Outcome table = RunProbe({list});
  EXPECT_NE(table.out.find("0000BEEF  陽﨑   髙橋 﨑  ≒Ⅰⅰ"), std::string::npos) << table.out;
  const Outcome csv = RunProbe({"--csv", list});
  EXPECT_NE(csv.out.find("\r\n0000BEEF,陽﨑,髙橋 﨑,≒Ⅰⅰ,1980,2005-03-05,(J),12,1994\r\n"), std::string::npos)
      << csv.out;
  const Outcome json = RunProbe({"--json", list});
  EXPECT_NE(json.out.find("\"Maker\": {\"result\": 7, \"value\": \"髙橋 﨑\"}"), std::string::npos) << json.out;
  const Outcome lint = RunProbe({"--lint", list});
  EXPECT_NE(lint.out.find("SAVETYPE \"1994﨑\" is read as 1994; the host drops \"﨑\""), std::string::npos)
      << lint.out;
  for (const Outcome *o : {&table, &csv, &json, &lint}) {
    EXPECT_EQ(o->out.find(fffd), std::string::npos) << o->out;
  }
}

TEST(ProbeCli, CheckListsFailingEntriesAndSetsTheExitCode) {
  const Outcome failing = RunProbe({"--check", kUtf8Sample});
  EXPECT_EQ(failing.status, 1);
  EXPECT_NE(failing.out.find("0BADC0DE"), std::string::npos);   // lacks two elements
  EXPECT_EQ(failing.out.find("3F1A0C27"), std::string::npos);   // all columns fine
  EXPECT_NE(failing.out.find("9 of 17 entries have failing columns"), std::string::npos)
      << failing.out;

  const std::string list = Scratch("clean.xml");
  WriteFile(list, kSmallList.substr(0, kSmallList.find("<GAME>", 1)));
  const Outcome clean = RunProbe({"--check", list});
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_NE(clean.out.find("0 of 1 entry has failing columns"), std::string::npos) << clean.out;

  const Outcome json = RunProbe({"--check", "--json", kUtf8Sample});
  EXPECT_EQ(json.status, 1);
  EXPECT_NE(json.out.find("\"failing\": 9"), std::string::npos) << json.out;
}

// A large list, every entry complete: the whole fill runs, and its time is reported
// (not judged).
TEST(ProbeCli, CheckFillsSixThousandEntries) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAFILE>\n";
  char entry[512];
  for (int i = 0; i < 6000; ++i) {
    std::snprintf(entry, sizeof entry,
                  "<GAME><ROMCRC>%08X</ROMCRC><TITLE>ゲーム%d</TITLE><PUBLISHER>社%d</PUBLISHER>"
                  "<SOURCEROM>パズル</SOURCEROM><IM2CRC>%d,%03d円</IM2CRC>"
                  "<IM1CRC>%d年%d月%d日</IM1CRC><LOCATION>%d</LOCATION>"
                  "<RELEASENUMBER>%d</RELEASENUMBER><SAVETYPE>%d</SAVETYPE></GAME>\n",
                  0x10000000u + static_cast<unsigned>(i) * 7919u, i, i % 97, 1 + i % 9, i % 1000,
                  1980 + i % 40, 1 + i % 12, 1 + i % 28, i % 26, i, 1980 + i % 40);
    text += entry;
  }
  text += "</DATAFILE>\n";
  const std::string list = Scratch("six-thousand.xml");
  WriteFile(list, text);
  const Outcome o = RunProbe({"--check", list});
  EXPECT_EQ(o.status, 0) << o.out.substr(0, 2000);
  EXPECT_NE(o.out.find("0 of 6000 entries have failing columns; 84000 calls, whole fill "),
            std::string::npos) << o.out.substr(0, 2000);
  // Progress is drawn only on a terminal, never into a file.
  EXPECT_EQ(o.err.find('\r'), std::string::npos) << o.err.substr(0, 200);
}

TEST(ProbeCli, CheckRefusesAListWithoutEntries) {
  struct Case {
    const char *name;
    std::string text;
  };
  const Case cases[] = {
      {"empty.xml", ""},
      {"not-a-list.txt", "just some notes\nabout games\n"},
      {"binary.bin", std::string("\x7F" "ELF\x02\x01\x01\0\0\0<ROMCRC>1</ROMCRC>", 28)},
  };
  for (const Case &c : cases) {
    const std::string list = Scratch(c.name);
    WriteFile(list, c.text);
    const Outcome o = RunProbe({"--check", list});
    EXPECT_EQ(o.status, 1) << c.name;
    EXPECT_NE(o.err.find(list + " holds no entry (no <ROMCRC> element); quorvel-probe --lint"),
              std::string::npos) << o.err;
    // The table of such a list is empty, and says why on standard error.
    const Outcome table = RunProbe({list});
    EXPECT_EQ(table.status, 0) << c.name;
    EXPECT_NE(table.err.find("holds no entry"), std::string::npos) << table.err;
  }
}

TEST(ProbeCli, LintNamesTheSampleListsOddCells) {
  const Outcome o = RunProbe({"--lint", kUtf8Sample});
  EXPECT_EQ(o.status, 1) << o.err;
  for (const char *line : {
           ":48:11: error: A0B1C2D3: IM1CRC \"2005年3月上旬\" shows as the sale date \"2005-03上\xEF\xBF\xBD\"",
           ":108:1: warning: 9A8B7C6D: entry has no PUBLISHER: ",
           ":114:13: error: 9A8B7C6D: LOCATION \"日本\" is not a number",
           ":162:1: warning: 0BADC0DE: entry has no IM1CRC, SAVETYPE: "}) {
    EXPECT_NE(o.out.find(kUtf8Sample + line), std::string::npos) << line << "\n" << o.out;
  }
  EXPECT_EQ(o.err, kUtf8Sample + ": 14 errors, 8 warnings in 17 entries\n");
  // A clean list: nothing on standard output, exit status 0.
  const std::string clean = Scratch("clean-lint.xml");
  WriteFile(clean, kSmallList.substr(0, kSmallList.find("<GAME>", 1)));
  const Outcome ok = RunProbe({"--lint", clean});
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_EQ(ok.out, "");
  EXPECT_EQ(ok.err, clean + ": no problems found in 1 entry\n");
  // A file that cannot be read, and arguments that make no sense with --lint.
  EXPECT_EQ(RunProbe({"--lint", Scratch("no-such-list.xml")}).status, 3);
  const Outcome mixed = RunProbe({"--lint", "--check", kUtf8Sample});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_NE(mixed.err.find("--lint reads the list alone and takes no --check"), std::string::npos) << mixed.err;
}

// The exit status follows --fail-on, and --ignore and lint-ignore leave checks out; the
// diagnostics left out are counted, never printed.
TEST(ProbeCli, LintExitStatusFollowsFailOnAndIgnore) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  auto game = [](const std::string &crc, const std::string &location, const std::string &comment) {
    return "<GAME>" + comment + "\n<ROMCRC>" + crc + "</ROMCRC><TITLE>Oak</TITLE><PUBLISHER>Oak</PUBLISHER>"
           "<SOURCEROM>RPG</SOURCEROM><IM2CRC>100</IM2CRC><IM1CRC>2005年3月5日</IM1CRC><LOCATION>" +
           location + "</LOCATION><RELEASENUMBER>12</RELEASENUMBER><SAVETYPE>1994年</SAVETYPE>\n</GAME>\n";
  };
  // Warnings only: a country and a year with text after them.
  const std::string warnings = Scratch("lint-warnings.xml");
  WriteFile(warnings, head + game("0000BEEF", "7 JP", ""));
  // The same and an entry with a country outside the table: an error.
  const std::string withError = Scratch("lint-error.xml");
  WriteFile(withError, head + game("0000BEEF", "7 JP", "") + game("0000CAFE", "26", ""));
  // lint-ignore inside the first entry silences its year only, not the second entry's.
  const std::string silenced = Scratch("lint-ignore.xml");
  WriteFile(silenced, head + game("0000BEEF", "7", "<!-- lint-ignore: year-trailing -->") + game("0000CAFE", "7", ""));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> codes;  // printed, in order
    std::string summary;             // standard error, after "LIST: "; "" = not checked
  };
  const Case cases[] = {
      {{"--lint", warnings}, 1, {"country-trailing", "year-trailing"}, "0 errors, 2 warnings in 1 entry\n"},
      {{"--lint", "--fail-on", "warning", warnings}, 1, {"country-trailing", "year-trailing"}, ""},
      // Warnings are still printed; only the exit status changes.
      {{"--lint", "--fail-on", "error", warnings}, 0, {"country-trailing", "year-trailing"},
       "0 errors, 2 warnings in 1 entry\n"},
      {{"--lint", "--fail-on=error", withError}, 1, {"country-trailing", "year-trailing", "country-code", "year-trailing"},
       "1 error, 3 warnings in 2 entries\n"},
      {{"--lint", "--fail-on", "error", "--ignore", "country-code", withError}, 0,
       {"country-trailing", "year-trailing", "year-trailing"},
       "0 errors, 3 warnings in 2 entries (1 left out by --ignore or lint-ignore)\n"},
      {{"--lint", "--ignore", "year-trailing", warnings}, 1, {"country-trailing"},
       "0 errors, 1 warning in 1 entry (1 left out by --ignore or lint-ignore)\n"},
      {{"--lint", "--ignore", "year-trailing,country-trailing", warnings}, 0, {}, ""},
      {{"--lint", "--ignore", "year-trailing", "--ignore", "country-trailing", warnings}, 0, {}, ""},
      {{"--lint", silenced}, 1, {"year-trailing"},
       "0 errors, 1 warning in 2 entries (1 left out by --ignore or lint-ignore)\n"},
  };
  for (const Case &c : cases) {
    const std::string what = ::testing::PrintToString(c.args);
    const Outcome o = RunProbe(c.args);
    EXPECT_EQ(o.status, c.status) << what << "\n" << o.out << o.err;
    std::vector<std::string> codes;
    std::istringstream lines(o.out);
    for (std::string line; std::getline(lines, line);) {
      codes.push_back(line.substr(line.rfind(" [") + 2, line.size() - line.rfind(" [") - 3));
    }
    EXPECT_EQ(codes, c.codes) << what << "\n" << o.out;
    if (!c.summary.empty()) {
      EXPECT_EQ(o.err, c.args.back() + ": " + c.summary) << what;
    }
  }
  // Arguments it cannot follow: exit status 2, nothing on standard output.
  struct Refusal {
    std::vector<std::string> args;
    const char *message;
  };
  const Refusal refusals[] = {
      {{"--lint", "--ignore", "no-such-check", warnings}, "--ignore no-such-check: no check has this code"},
      {{"--lint", "--ignore", "year-trailing,no-such-check", warnings}, "--ignore no-such-check: no check"},
      {{"--lint", "--fail-on", "bogus", warnings}, "--fail-on takes error or warning"},
      {{"--ignore", "year-trailing", warnings}, "--ignore goes with --lint"},
  };
  for (const Refusal &r : refusals) {
    const Outcome o = RunProbe(r.args);
    EXPECT_EQ(o.status, 2) << r.message;
    EXPECT_EQ(o.out, "") << r.message;
    EXPECT_NE(o.err.find(r.message), std::string::npos) << o.err;
  }
  // Output that cannot be written is a failure of its own, not "nothing found".
  const Outcome full = RunProbe(Invocation{{"--lint", warnings}, {"LANG=C"}, "/dev/full", 0});
  EXPECT_EQ(full.status, 4) << full.err;
  EXPECT_NE(full.err.find("could not write the output"), std::string::npos) << full.err;
}

// samples/lint-mistakes.xml says before each entry which mistake it plants ("<!-- CODE:")
// or that it is clean ("<!-- clean"): each planted mistake is named once, inside its
// entry, nothing else is, and every check of the table is planted except those that need
// a whole file of their own.
TEST(ProbeCli, LintMistakesSampleNamesEachPlantedMistakeOnce) {
  const std::string sample = kSamples + "/lint-mistakes.xml";
  struct Plant {
    std::string code;  // "clean" for none
    size_t first, last;
  };
  std::vector<Plant> plants;
  {
    std::istringstream lines(ReadFile(sample));
    size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      if (line.rfind("<!-- ", 0) != 0) continue;
      const size_t end = line.find_first_of(": ", 5);
      const std::string code = line.substr(5, end - 5);
      if (code != "clean" && line[end] != ':') continue;  // the heading comment
      if (!plants.empty()) plants.back().last = number - 1;
      plants.push_back({code, number, 0});
    }
    ASSERT_FALSE(plants.empty());
    plants.back().last = number;
  }
  const Outcome o = RunProbe({"--lint", sample});
  EXPECT_EQ(o.status, 1) << o.err;
  std::vector<std::pair<size_t, std::string>> named;  // line, code
  std::istringstream lines(o.out);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_EQ(line.rfind(sample + ":", 0), 0u) << line;
    const size_t lineNumber = std::stoul(line.substr(sample.size() + 1));
    named.emplace_back(lineNumber, line.substr(line.rfind(" [") + 2, line.size() - line.rfind(" [") - 3));
  }
  std::set<std::string> planted;
  size_t placed = 0;
  for (const Plant &plant : plants) {
    std::vector<std::string> inside;
    for (const auto &[line, code] : named) {
      if (line >= plant.first && line <= plant.last) inside.push_back(code);
    }
    placed += inside.size();
    const std::vector<std::string> want =
        plant.code == "clean" ? std::vector<std::string>{} : std::vector<std::string>{plant.code};
    EXPECT_EQ(inside, want) << "lines " << plant.first << "-" << plant.last;
    if (plant.code != "clean") {
      EXPECT_TRUE(planted.insert(plant.code).second) << plant.code << " planted twice";
    }
  }
  EXPECT_EQ(placed, named.size()) << "a diagnostic outside every planted entry:\n" << o.out;

  // Every check of the table (read from its source), but the checks of the list as a
  // whole, which lint_test.cpp gives lists of their own.
  const std::string table = ReadFile(kSamples + "/../probe/lint/lint_codes.cpp");
  std::set<std::string> checks;
  for (size_t at = table.find("{\""); at != std::string::npos; at = table.find("{\"", at + 1)) {
    const size_t end = table.find('"', at + 2);
    if (table.compare(end, 4, "\", k") == 0) checks.insert(table.substr(at + 2, end - at - 2));
  }
  for (const char *whole : {"empty-list", "utf16", "no-entries", "nul-byte", "encoding-mismatch"}) {
    EXPECT_EQ(checks.erase(whole), 1u) << whole;
  }
  EXPECT_EQ(planted, checks);
}

TEST(ProbeCli, CsvForSpreadsheets) {
  const std::string list = Scratch("spreadsheet.xml");
  WriteFile(list,
            "<GAME><ROMCRC>0000BEEF</ROMCRC><TITLE>=HYPERLINK(\"x\")</TITLE><PUBLISHER>@Oak</PUBLISHER>"
            "<SOURCEROM>-RPG-</SOURCEROM><IM2CRC>+100</IM2CRC><IM1CRC>x</IM1CRC><LOCATION>7</LOCATION>"
            "<RELEASENUMBER>(1)</RELEASENUMBER><SAVETYPE>1994</SAVETYPE></GAME>\n");
  const Outcome o = RunProbe({"--csv", "--bom", list});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "\xEF\xBB\xBF" "CRC,Title,Maker,Genre,Price,SaleDate,Country,ImgNum,Year,Failures\r\n"
            "0000BEEF,\"'=HYPERLINK(\"\"x\"\")\",'@Oak,'-RPG-,'+100,,(J),,1994,"
            "SaleDate NoValue; ImgNum BadValue\r\n");
  // Without --bom the cells stay as the host got them.
  const Outcome plain = RunProbe({"--csv", list});
  EXPECT_NE(plain.out.find("0000BEEF,\"=HYPERLINK(\"\"x\"\")\",@Oak,-RPG-,+100,NoValue,(J),BadValue,1994\r\n"),
            std::string::npos) << plain.out;
  EXPECT_EQ(RunProbe({"--bom", list}).status, 2);
}

TEST(ProbeCli, DiffShowsOnlyTheCellsThatDiffer) {
  const std::string numeric = std::string(QUORVEL_PLUGIN_DIR) + "/libQuorvel_PriceNumeric.so";
  const Outcome o = RunProbe({"--diff", numeric, kUtf8Sample});
  EXPECT_EQ(o.status, 1) << o.err;
  std::istringstream lines(o.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("CRC       Column  Quorvel", 0), 0u) << o.out;
  EXPECT_NE(line.find("Quorvel_PriceNumeric"), std::string::npos) << line;
  std::getline(lines, line);  // the rule
  size_t differing = 0;
  while (std::getline(lines, line) && line.find("differ") == std::string::npos) {
    EXPECT_NE(line.find("  Price   "), std::string::npos) << line;
    ++differing;
  }
  // Every price but the two without a comma or 円; the empty one is NoValue when numeric.
  EXPECT_EQ(differing, 15u) << o.out;
  EXPECT_NE(o.out.find("4D2E8A01  Price                  NoValue"), std::string::npos) << o.out;
  EXPECT_EQ(line, "15 cells differ in 15 of 17 entries; 466 calls");

  const Outcome same = RunProbe({"--diff", std::string(QUORVEL_PLUGIN_DIR) + "/libQuorvel.so",
                                 "--plugin", numeric, "--csv", "--crc", "3F1A0C27", kUtf8Sample});
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(same.out, "CRC,Column,Quorvel_PriceNumeric,Quorvel\r\n3F1A0C27,Price,4800,\"4,800円\"\r\n");
  const Outcome none = RunProbe({"--diff", numeric, "--crc", "3F1A0C27", "--plugin", numeric, kUtf8Sample});
  EXPECT_EQ(none.status, 0) << none.out;
  EXPECT_EQ(none.out, "0 cells differ in 0 of 1 entry; 28 calls\n");
}

// --- the user's language -----------------------------------------------------------------

TEST(ProbeCli, SpeaksTheUsersLanguage) {
  const std::string missing = Scratch("no-such-list.xml");
  struct Case {
    std::vector<std::string> env;
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of standard error; empty: look at standard output
    std::string out;  // the start of standard output
  };
  const std::vector<std::string> ja = {"LANG=ja_JP.UTF-8"};
  const Case cases[] = {
      {ja, {"--frobnicate", kUtf8Sample}, 2,
       "quorvel-probe: 不明なオプションです: --frobnicate\n使い方は 'quorvel-probe --help' で確認できます。\n", ""},
      {{"LANG=C"}, {"--frobnicate", kUtf8Sample}, 2,
       "quorvel-probe: unknown option --frobnicate\nTry 'quorvel-probe --help'.\n", ""},
      {{"LANG=C.UTF-8"}, {missing}, 3, "quorvel-probe: cannot open " + missing + ": No such file", ""},
      {ja, {missing}, 3, "quorvel-probe: " + missing + " を開けません: ファイルやディレクトリがありません\n", ""},
      // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
      {{"LANG=C", "LC_MESSAGES=ja_JP.UTF-8"}, {missing}, 3, "quorvel-probe: " + missing + " を開けません", ""},
      {{"LANG=ja_JP.UTF-8", "LC_ALL=en_US.UTF-8"}, {missing}, 3, "quorvel-probe: cannot open", ""},
      {{"LANG=ja_JP.UTF-8", "LC_ALL="}, {missing}, 3, "quorvel-probe: " + missing + " を開けません", ""},
      {{"LANG=ja"}, {missing}, 3, "quorvel-probe: " + missing + " を開けません", ""},
      {{"LANG=jam_JM.UTF-8"}, {missing}, 3, "quorvel-probe: cannot open", ""},
      // --lang wins, wherever it stands, even after the error it concerns.
      {ja, {"--lang", "en", missing}, 3, "quorvel-probe: cannot open", ""},
      {{"LANG=C"}, {"--frobnicate", "--lang=ja", kUtf8Sample}, 2, "quorvel-probe: 不明なオプションです", ""},
      {{"LANG=C"}, {"--lang", "xx", kUtf8Sample}, 2, "quorvel-probe: --lang takes ja or en, not \"xx\"", ""},
      {ja, {"--lang", "xx", kUtf8Sample}, 2, "quorvel-probe: --lang には ja か en を指定してください", ""},
      {ja, {"--help"}, 0, "", "使い方: quorvel-probe [オプション] LIST\n"},
      {ja, {"--help", "--lang", "en"}, 0, "", "Usage: quorvel-probe [OPTIONS] LIST\n"},
      {{"LANG=C"}, {"--lang=ja", "-h"}, 0, "", "使い方: "},
      {ja, {"--crc", "12345678", kUtf8Sample}, 1,
       "quorvel-probe: " + kUtf8Sample + " に CRC 12345678 のエントリはありません (crc-kind 0)\n", ""},
      {ja, {"--crc", "3F1A0C27", kUtf8Sample}, 0, "", "プラグイン: Harnet氏の"},
      {ja, {"--plugin", kUtf8Sample, kUtf8Sample}, 3, "quorvel-probe: " + kUtf8Sample + " をロードできません: ", ""},
      // The system's reasons in the user's language, from every command that meets them.
      {ja, {"--lint", missing}, 3, "quorvel-probe: " + missing + " を開けません: ファイルやディレクトリがありません\n", ""},
      {ja, {"--lint", kSamples}, 3, "quorvel-probe: " + kSamples + " を読み込めません: ディレクトリです\n", ""},
      {ja, {kSamples}, 3, "quorvel-probe: " + kSamples + " を読み込めません: ディレクトリです\n", ""},
      {ja, {"--fix", missing, "--output", missing + ".fixed"}, 3, "quorvel-probe: " + missing + " を開けません: ファイルやディレクトリがありません\n", ""},
      {ja, {"--fix", kSamples + "/lint-mistakes.xml", "--output", missing + "/fixed.xml"}, 4,
       "quorvel-probe: " + missing + "/fixed.xml に書き込めません: ファイルやディレクトリがありません\n", ""},
      {ja, {"--plugin", missing, kUtf8Sample}, 3,
       "quorvel-probe: " + missing + " をロードできません: ファイルやディレクトリがありません\n", ""},
  };
  for (const Case &c : cases) {
    const Outcome o = RunProbe(Invocation{c.args, c.env, "", 0});
    const std::string what = ::testing::PrintToString(c.env) + " " + ::testing::PrintToString(c.args);
    EXPECT_EQ(o.status, c.status) << what;
    EXPECT_EQ(o.err.substr(0, c.err.size()), c.err) << what;
    EXPECT_EQ(o.out.substr(0, c.out.size()), c.out) << what;
    if (c.err.empty()) {
      EXPECT_EQ(o.err, "") << what;
    }
  }
}

// Scripts read the CSV, the JSON and the exit statuses: the same bytes in both languages.
TEST(ProbeCli, MachineFormatsDoNotChangeWithTheLanguage) {
  const std::vector<std::vector<std::string>> argsList = {
      {"--csv", kUtf8Sample}, {"--csv", "--bom", "--check", kUtf8Sample}, {"--json", kUtf8Sample},
      {"--csv", "--diff", std::string(QUORVEL_PLUGIN_DIR) + "/libQuorvel_PriceNumeric.so", kUtf8Sample}};
  // The one thing that may differ between two runs: how long the fill took.
  auto steady = [](std::string out) {
    const size_t at = out.find("\"fill_seconds\": ");
    if (at != std::string::npos) out.erase(at, out.find('}', at) - at);
    return out;
  };
  for (const auto &args : argsList) {
    const Outcome en = RunProbe(Invocation{args, {"LANG=C"}, "", 0});
    const Outcome ja = RunProbe(Invocation{args, {"LANG=ja_JP.UTF-8"}, "", 0});
    EXPECT_EQ(ja.status, en.status) << args[0];
    EXPECT_EQ(steady(ja.out), steady(en.out)) << args[0];
    EXPECT_NE(en.out, "") << args[0];
  }
  // The table keeps its column names; only its first and last lines are a person's.
  const Outcome en = RunProbe(Invocation{{kUtf8Sample}, {"LANG=C"}, "", 0});
  const Outcome ja = RunProbe(Invocation{{kUtf8Sample}, {"LANG=ja_JP.UTF-8"}, "", 0});
  auto body = [](const std::string &out) {
    const size_t first = out.find('\n') + 1;
    return out.substr(first, out.rfind("\n17 ") + 1 - first);
  };
  EXPECT_EQ(body(ja.out), body(en.out));
  EXPECT_EQ(body(ja.out).rfind("CRC       Title ", 0), 0u) << ja.out;
  EXPECT_NE(ja.out.find("\n17 件、呼び出し 234 回、所要時間 "), std::string::npos) << ja.out;
}

// --- hostile inputs: each ends at once, with a message and a status of its own -----------

// Every run here is killed after a minute should it hang; none comes near.
constexpr int kHangSeconds = 60;

TEST(ProbeCli, ARunOfUnclosedKeyTagsIsScannedInLinearTime) {
  // Each "<ROMCRC " ends at the one '>' near the end, then no "</ROMCRC>": a scan that
  // looked for that '>' afresh from every tag took hours on this list.
  const std::string list = Scratch("unclosed-keys.xml");
  std::string text = "<GAME>";
  text.reserve(33u << 20);
  for (int i = 0; i < (4 << 20); ++i) text += "<ROMCRC ";
  WriteFile(list, text + "><");
  for (const bool check : {false, true}) {
    std::vector<std::string> args = {list};
    if (check) args.insert(args.begin(), "--check");
    const Outcome o = RunProbe(Invocation{args, {"LANG=C"}, "", kHangSeconds});
    EXPECT_EQ(o.status, check ? 1 : 0) << o.err;
    EXPECT_NE(o.err.find(list + " holds no entry (no <ROMCRC> element)"), std::string::npos) << o.err;
  }
  std::remove(list.c_str());
}

TEST(ProbeCli, ReadsUpToTheFirstNulAndSaysSo) {
  struct Case {
    std::string list;
    int status;
    const char *warning;  // nullptr: none
    const char *out;      // part of standard output
  };
  const std::string cut = Scratch("nul-inside.xml"), last = Scratch("nul-last.xml");
  WriteFile(cut, kSmallList.substr(0, kSmallList.find("<GAME>", 1)) + std::string(1, '\0') +
                     kSmallList.substr(kSmallList.find("<GAME>", 1)));
  WriteFile(last, kSmallList + std::string(1, '\0'));
  const std::string nulAt = "holds a NUL byte at offset " + std::to_string(kSmallList.find("<GAME>", 1)) + ":";
  const Case cases[] = {
      {"/dev/zero", 0, "warning: /dev/zero holds a NUL byte at offset 0: a host reads the list only up to it", "0 entries"},
      {cut, 0, nulAt.c_str(), "\n1 entry, 14 calls"},
      {last, 0, nullptr, "\n2 entries, 28 calls"},  // a NUL that ends the text hides nothing
  };
  for (const Case &c : cases) {
    const Outcome o = RunProbe(Invocation{{c.list}, {"LANG=C"}, "", kHangSeconds});
    EXPECT_EQ(o.status, c.status) << c.list;
    EXPECT_NE(o.out.find(c.out), std::string::npos) << o.out;
    const size_t warnings = c.warning ? 1 : 0;
    size_t found = 0;
    for (size_t at = 0; (at = o.err.find("warning: ", at)) != std::string::npos; ++at) ++found;
    EXPECT_EQ(found, warnings) << o.err;
    if (c.warning) {
      EXPECT_NE(o.err.find(c.warning), std::string::npos) << o.err;
    }
  }
  // Nothing to check in an endless stream of NUL bytes is a failed check.
  EXPECT_EQ(RunProbe(Invocation{{"--check", "/dev/zero"}, {"LANG=C"}, "", kHangSeconds}).status, 1);
  const Outcome ja = RunProbe(Invocation{{"/dev/zero"}, {"LANG=ja_JP.UTF-8"}, "", kHangSeconds});
  EXPECT_NE(ja.err.find("quorvel-probe: 警告: /dev/zero のオフセット 0 に NUL バイトがあります。"),
            std::string::npos) << ja.err;
}

// The doctor reads a stream (a device, a pipe) only a little way past a NUL: /dev/zero and
// a pipe that never closes end at once, with the errors a file of zeros gets; entries seen
// in what was read are a lower bound.
TEST(ProbeCli, LintEndsAtOnceOnAnEndlessStream) {
  const std::string zeros = Scratch("zeros.xml");
  WriteFile(zeros, std::string(3 << 20, '\0'));
  auto codes = [](const Outcome &o, const std::string &name) {
    std::string shown = o.out;
    for (size_t at = shown.find(name); at != std::string::npos; at = shown.find(name, at)) shown.replace(at, name.size(), "LIST");
    const size_t note = shown.find(" (no entry follows it)");
    if (note != std::string::npos) shown.erase(note, std::strlen(" (no entry follows it)"));
    return shown;
  };
  const Outcome file = RunProbe({"--lint", zeros});
  const Outcome device = RunProbe(Invocation{{"--lint", "/dev/zero"}, {"LANG=C"}, "", 10});
  EXPECT_EQ(device.status, file.status) << device.err;
  EXPECT_EQ(codes(device, "/dev/zero"), codes(file, zeros));
  EXPECT_NE(file.out.find("[nul-byte]"), std::string::npos) << file.out;

  const std::string errPath = Scratch("probe_cli_endless_stderr.txt");
  const std::string command = "{ printf '<GAME>a\\0'; yes '<GAME>'; } | env -u LC_ALL -u LC_MESSAGES LANG=C timeout -s KILL 10 " +
                              Quote(QUORVEL_PROBE) + " --lint /dev/stdin 2>" + Quote(errPath);
  std::FILE *pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  const int wait = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 1) << out << ReadFile(errPath);
  EXPECT_NE(out.find("entries after it are never read)"), std::string::npos) << out;
  EXPECT_NE(out.find("(at least "), std::string::npos) << out;
  std::remove(zeros.c_str());
}

TEST(ProbeCli, AFailedWriteHasAStatusOfItsOwn) {
  const std::string numeric = std::string(QUORVEL_PLUGIN_DIR) + "/libQuorvel_PriceNumeric.so";
  const std::vector<std::vector<std::string>> argsList = {
      {kUtf8Sample}, {"--csv", kUtf8Sample}, {"--json", kUtf8Sample}, {"--check", kUtf8Sample},
      {"--diff", numeric, kUtf8Sample}, {"--diff", numeric, "--csv", kUtf8Sample}, {"--help"},
      {"--crc", "3F1A0C27", kUtf8Sample}};
  for (const auto &args : argsList) {
    const Outcome o = RunProbe(Invocation{args, {"LANG=C"}, "/dev/full", kHangSeconds});
    EXPECT_EQ(o.status, 4) << args[0];
    EXPECT_NE(o.err.find("quorvel-probe: could not write the output: No space left on device\n"),
              std::string::npos) << args[0] << ": " << o.err;
  }
  const Outcome ja = RunProbe(Invocation{{kUtf8Sample}, {"LANG=ja_JP.UTF-8"}, "/dev/full", kHangSeconds});
  EXPECT_EQ(ja.status, 4);
  EXPECT_EQ(ja.err, "quorvel-probe: 出力を書き込めませんでした: デバイスに空き領域がありません\n");
}

// A list whose whole fill takes minutes: a host's lookup reads the list up to its key on
// every call, and these keys stand ever deeper in ten megabytes.
std::string LongFillList() {
  const std::string path = Scratch("long-fill.xml");
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAFILE>\n";
  char entry[512];
  for (int i = 0; i < 40000; ++i) {
    std::snprintf(entry, sizeof entry,
                  "<GAME><ROMCRC>%08X</ROMCRC><TITLE>ゲーム%d</TITLE><PUBLISHER>社</PUBLISHER>"
                  "<SOURCEROM>パズル</SOURCEROM><IM2CRC>1,000円</IM2CRC><IM1CRC>2001年2月3日</IM1CRC>"
                  "<LOCATION>7</LOCATION><RELEASENUMBER>%d</RELEASENUMBER><SAVETYPE>1999</SAVETYPE></GAME>\n",
                  0x10000000u + static_cast<unsigned>(i) * 7919u, i, i);
    text += entry;
  }
  WriteFile(path, text + "</DATAFILE>\n");
  return path;
}

// Starts the probe, waits until its standard output holds `lines` lines (the fill is under
// way), sends SIGINT as Ctrl-C in a terminal does, and collects what follows.
Outcome InterruptAfter(const std::vector<std::string> &args, size_t lines) {
  Outcome outcome;
  const std::string errPath = Scratch("probe_cli_interrupt_stderr.txt");
  int out[2];
  if (pipe(out) != 0) return outcome;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    close(out[0]);
    close(out[1]);
    // The probe keeps an inherited "ignore Ctrl-C" as a background job must; this run is
    // in the foreground.
    std::signal(SIGINT, SIG_DFL);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C", 1);
    std::vector<char *> argv = {const_cast<char *>(QUORVEL_PROBE)};
    for (const auto &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    execv(QUORVEL_PROBE, argv.data());
    _exit(127);
  }
  close(out[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
  bool sent = false, ended = false;
  char chunk[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready = {out[0], POLLIN, 0};
    if (poll(&ready, 1, 1000) <= 0) continue;
    const ssize_t got = read(out[0], chunk, sizeof chunk);
    if (got <= 0) {
      ended = true;  // the probe closed its output: it is ending
      break;
    }
    outcome.out.append(chunk, static_cast<size_t>(got));
    if (!sent && static_cast<size_t>(std::count(outcome.out.begin(), outcome.out.end(), '\n')) >= lines) {
      kill(pid, SIGINT);
      sent = true;
    }
  }
  close(out[0]);
  int wait = 0;
  if (!ended) {
    ADD_FAILURE() << "the probe went on after Ctrl-C";
    kill(pid, SIGKILL);
  }
  waitpid(pid, &wait, 0);
  EXPECT_TRUE(sent) << outcome.out.substr(0, 500);
  // Killed by the signal is not the same as ending on it with 130.
  EXPECT_TRUE(WIFEXITED(wait)) << "the probe died of signal " << WTERMSIG(wait);
  outcome.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  outcome.err = ReadFile(errPath);
  return outcome;
}

// The number in `text` right after `before`; -1 if there is none.
long NumberAfter(const std::string &text, const std::string &before) {
  const size_t at = text.find(before);
  return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + before.size(), nullptr, 10);
}

TEST(ProbeCli, CtrlCEndsAFillWithWhatWasFilled) {
  const std::string list = LongFillList();
  {
    // CSV: every row filled so far, then the summary and the reason on standard error.
    const Outcome o = InterruptAfter({"--csv", list}, 3);
    EXPECT_EQ(o.status, 130) << o.err;
    const long rows = static_cast<long>(std::count(o.out.begin(), o.out.end(), '\n')) - 1;
    EXPECT_GE(rows, 2);
    EXPECT_LT(rows, 40000);
    EXPECT_EQ(NumberAfter(o.err, ""), rows) << o.err;
    EXPECT_NE(o.err.find(std::to_string(rows) + " entries, " + std::to_string(rows * 14) + " calls, whole fill "),
              std::string::npos) << o.err;
    EXPECT_NE(o.err.find("\nquorvel-probe: interrupted after " + std::to_string(rows) + " of 40000 entries\n"),
              std::string::npos) << o.err;
    EXPECT_EQ(o.out.back(), '\n');
  }
  {
    // The table: the rows held to measure them come out too, and the summary ends it.
    const Outcome o = InterruptAfter({list}, 70);
    EXPECT_EQ(o.status, 130) << o.err;
    ASSERT_FALSE(o.out.empty());
    const std::string last = o.out.substr(o.out.rfind('\n', o.out.size() - 2) + 1);
    const long done = std::strtol(last.c_str(), nullptr, 10);
    EXPECT_NE(last.find(" entries, "), std::string::npos) << last;
    // Plug-in line, header, rule, one line per entry, summary.
    EXPECT_EQ(static_cast<long>(std::count(o.out.begin(), o.out.end(), '\n')), done + 4) << last;
    EXPECT_NE(o.err.find("interrupted after " + std::to_string(done) + " of 40000 entries"), std::string::npos)
        << o.err;
  }
  {
    // JSON: a whole document that says it is not the whole list.
    const Outcome o = InterruptAfter({"--json", list}, 4);
    EXPECT_EQ(o.status, 130) << o.err;
    EXPECT_NE(o.out.find("\"interrupted\": true}\n}\n"), std::string::npos) << o.out.substr(o.out.size() - 300);
  }
  std::remove(list.c_str());
}

}  // namespace

// --- --format ----------------------------------------------------------------------------

// The characters of each line of a list as an editor counts them for a column: code
// points in UTF-8, characters (a lead byte and its trail, or one byte) in code page 932.
std::vector<size_t> CharactersPerLine(const std::string &bytes, bool utf8) {
  std::vector<size_t> lines{0};
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(0);
      continue;
    }
    ++lines.back();
    if (!utf8) {
      if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ++i;
      continue;
    }
    // A whole sequence is one character; a byte that forms none (a value in the other
    // encoding) one each.
    const size_t trail = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    size_t k = 1;
    while (k <= trail && i + k < bytes.size() && (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80) ++k;
    if (trail > 0 && k == trail + 1) i += trail;
  }
  return lines;
}

std::vector<std::string> LinesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Sakura Editor's documented tag-jump form, "FILE(LINE,COL):", for every diagnostic of the
// sample lists in both encodings and languages: the same diagnostics as the gcc lines, at a
// column inside the line it names, and the exit status of --lint whatever the format.
TEST(ProbeCli, MsvcFormatIsSakuraEditorsTagJump) {
  const std::regex tagJump(R"(^(.+)\(([0-9]+),([0-9]+)\): (error|warning) ([a-z0-9-]+): (.+)$)");
  const std::regex gccLine(R"(^(.+):([0-9]+):([0-9]+): (error|warning): (.+) \[([a-z0-9-]+)\]$)");
  for (const char *name : {"games-utf8.xml", "games-sjis.xml", "lint-mistakes.xml"}) {
    const std::string list = kSamples + "/" + name;
    const std::vector<size_t> characters = CharactersPerLine(ReadFile(list), std::string(name) != "games-sjis.xml");
    for (const char *lang : {"en", "ja"}) {
      const Outcome msvc = RunProbe({"--lang", lang, "--lint", "--format", "msvc", list});
      const Outcome gcc = RunProbe({"--lang", lang, "--lint", list});
      EXPECT_EQ(msvc.status, 1) << name;
      EXPECT_EQ(msvc.err, gcc.err) << name;
      const std::vector<std::string> tagged = LinesOf(msvc.out), plain = LinesOf(gcc.out);
      ASSERT_EQ(tagged.size(), plain.size()) << msvc.out;
      ASSERT_FALSE(tagged.empty());
      for (size_t i = 0; i < tagged.size(); ++i) {
        std::smatch t, g;
        ASSERT_TRUE(std::regex_match(tagged[i], t, tagJump)) << tagged[i];
        ASSERT_TRUE(std::regex_match(plain[i], g, gccLine)) << plain[i];
        EXPECT_EQ(t[1].str(), list);
        // The same place, severity, code and words in both forms.
        EXPECT_EQ(t[2].str() + t[3].str() + t[4].str() + t[5].str() + t[6].str(),
                  g[2].str() + g[3].str() + g[4].str() + g[6].str() + g[5].str());
        const size_t line = std::stoul(t[2].str()), column = std::stoul(t[3].str());
        ASSERT_GE(line, 1u);
        ASSERT_LE(line, characters.size()) << tagged[i];
        EXPECT_GE(column, 1u) << tagged[i];
        EXPECT_LE(column, characters[line - 1] + 1) << tagged[i];
      }
    }
  }
}

// Every format keeps --lint's exit statuses and summary; a document format is one
// document, so --fix leaves the lines meant for a person out of standard error.
TEST(ProbeCli, FormatsKeepExitStatusesAndDocumentsStayWhole) {
  auto list = [](const char *location) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAME><ROMCRC>0A1B2C3D</ROMCRC><TITLE>t</TITLE>"
                       "<PUBLISHER>p</PUBLISHER><SOURCEROM>g</SOURCEROM><IM2CRC>1,980円</IM2CRC><IM1CRC>2001年</IM1CRC>"
                       "<LOCATION>") +
           location + "</LOCATION><RELEASENUMBER>1</RELEASENUMBER><SAVETYPE>2001</SAVETYPE></GAME>\n";
  };
  const std::string clean = Scratch("clean-formats.xml"), warned = Scratch("warned-formats.xml");
  WriteFile(clean, list("9"));
  WriteFile(warned, list("9 UK"));  // country-trailing, a warning
  for (const char *format : {"gcc", "msvc", "json", "csv", "sarif", "github"}) {
    const Outcome found = RunProbe({"--lint", "--format", format, kUtf8Sample});
    EXPECT_EQ(found.status, 1) << format;
    EXPECT_EQ(found.err, kUtf8Sample + ": 14 errors, 8 warnings in 17 entries\n") << format;
    EXPECT_EQ(RunProbe({"--lint", "--format", format, warned}).status, 1) << format;
    EXPECT_EQ(RunProbe({"--lint", "--format", format, "--fail-on", "error", warned}).status, 0) << format;
    const Outcome none = RunProbe({"--lint", "--format", format, clean});
    EXPECT_EQ(none.status, 0) << format << none.out << none.err;
    EXPECT_EQ(RunProbe({"--lint", "--format", format, Scratch("no-such-list.xml")}).status, 3) << format;
  }
  EXPECT_EQ(RunProbe({"--lint", "--format", "gcc", clean}).out, "");
  EXPECT_EQ(RunProbe({"--lint", "--format", "csv", clean}).out,
            "file,line,column,endLine,endColumn,severity,code,crc,message\r\n");
  // --fix with a document: standard error holds it alone, standard output the diff.
  const std::string fixed = Scratch("formats-fixed.xml");
  const Outcome fix = RunProbe({"--fix", "--format", "json", kUtf8Sample, "--output", fixed});
  EXPECT_EQ(fix.status, 1) << fix.err;
  EXPECT_EQ(fix.err.rfind("{\"list\": " + std::string("\"") + fixed + "\", \"diagnostics\": [\n", 0), 0u) << fix.err;
  EXPECT_EQ(fix.err.find("\n}"), std::string::npos);
  EXPECT_EQ(fix.err.substr(fix.err.size() - 3), "}}\n") << fix.err;
  EXPECT_EQ(fix.out.rfind("--- ", 0), 0u) << fix.out;
  // The same with the tag-jump lines: the lines for a person stay, around them.
  const Outcome tagged = RunProbe({"--fix", "--format", "msvc", kUtf8Sample, "--output", fixed});
  EXPECT_NE(tagged.err.find(fixed + "("), std::string::npos) << tagged.err;
  EXPECT_NE(tagged.err.find("left to fix by hand"), std::string::npos) << tagged.err;
}
