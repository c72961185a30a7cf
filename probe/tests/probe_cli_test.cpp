// probe_cli_test.cpp - the built probe run as a user runs it: exit codes, messages, output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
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

// stdoutTo: a file to send standard output to instead of the pipe read here.
Outcome RunProbe(const std::vector<std::string> &args, const std::string &stdoutTo = "") {
  const std::string errPath = std::string(QUORVEL_SCRATCH) + "/probe_cli_stderr.txt";
  std::string command = Quote(QUORVEL_PROBE);
  for (const auto &arg : args) command += " " + Quote(arg);
  command += " 2>" + Quote(errPath) + " </dev/null";
  if (!stdoutTo.empty()) command += " >" + Quote(stdoutTo);
  Outcome outcome;
  std::FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) outcome.out.append(chunk, got);
  const int wait = pclose(pipe);
  outcome.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  outcome.err = ReadFile(errPath);
  // The shell reports a program killed by a signal as 128 + the signal.
  EXPECT_LT(outcome.status, 128) << "the probe crashed: " << command;
  return outcome;
}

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
           ":48: error: A0B1C2D3: IM1CRC \"2005年3月上旬\" shows as the sale date \"2005-03上\xEF\xBF\xBD\"",
           ":108: warning: 9A8B7C6D: entry has no PUBLISHER: ",
           ":114: error: 9A8B7C6D: LOCATION \"日本\" is not a number",
           ":162: warning: 0BADC0DE: entry has no IM1CRC, SAVETYPE: "}) {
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
  const Outcome mixed = RunProbe({"--lint", "--csv", kUtf8Sample});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_NE(mixed.err.find("--lint reads the list alone and takes no --csv"), std::string::npos) << mixed.err;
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
  const Outcome full = RunProbe({"--lint", warnings}, "/dev/full");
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

}  // namespace
