// formats_test.cpp - the doctor's output formats on diagnostics made by hand: where each
// puts the span, what each escapes, and the lines SARIF's fingerprints read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

#include "formats/diagnostic_writer.h"
#include "formats/github_escape.h"
#include "formats/line_texts.h"
#include "formats/sarif_location.h"
#include "messages/message.h"

namespace quorvel::probe {
namespace {

using lint::Check;
using lint::Diagnostic;

Diagnostic Made(size_t line, size_t column, size_t endLine, size_t endColumn, Check check = Check::kDateForm) {
  Diagnostic d;
  d.line = line;
  d.column = column;
  d.endLine = endLine;
  d.endColumn = endColumn;
  d.check = check;
  d.crc = "A0B1C2D3";
  d.message = "IM1CRC \"1997/05/09\" gives no sale date";
  return d;
}

std::string One(DiagnosticFormat format, const Diagnostic &d, const std::string &path = "lists/a.xml") {
  const auto writer = MakeDiagnosticWriter(format, {path, path});
  return writer->Write(d);
}

// Where the engine knows no column (0), every format points at the start of the line and
// claims no end; an end before its start is no span any editor could take either.
TEST(Formats, SpanAsEachFormatPrintsIt) {
  struct Case {
    Diagnostic d;
    const char *gcc, *msvc, *github, *json;
  };
  const Case cases[] = {
      {Made(48, 0, 0, 0), "lists/a.xml:48:1: error: ", "lists/a.xml(48,1): error date-form: ",
       "::error file=lists/a.xml,line=48,col=1,title=date-form::",
       "\"line\": 48, \"column\": 1, \"endLine\": 48, \"endColumn\": 1,"},
      {Made(48, 5, 48, 31), "lists/a.xml:48:5: error: ", "lists/a.xml(48,5): error date-form: ",
       "::error file=lists/a.xml,line=48,col=5,endLine=48,endColumn=31,title=date-form::",
       "\"line\": 48, \"column\": 5, \"endLine\": 48, \"endColumn\": 31,"},
      {Made(7, 3, 9, 2, Check::kValueWhitespace), "lists/a.xml:7:3: warning: ",
       "lists/a.xml(7,3): warning value-whitespace: ",
       "::warning file=lists/a.xml,line=7,col=3,endLine=9,endColumn=2,title=value-whitespace::",
       "\"line\": 7, \"column\": 3, \"endLine\": 9, \"endColumn\": 2,"},
      {Made(7, 9, 7, 4), "lists/a.xml:7:9: error: ", "lists/a.xml(7,9): error date-form: ",
       "::error file=lists/a.xml,line=7,col=9,title=date-form::",
       "\"line\": 7, \"column\": 9, \"endLine\": 7, \"endColumn\": 9,"},
      {Made(7, 9, 6, 20), "lists/a.xml:7:9: error: ", "lists/a.xml(7,9): error date-form: ",
       "::error file=lists/a.xml,line=7,col=9,title=date-form::",
       "\"line\": 7, \"column\": 9, \"endLine\": 7, \"endColumn\": 9,"},
  };
  for (const Case &c : cases) {
    const std::string gcc = One(DiagnosticFormat::kGcc, c.d), msvc = One(DiagnosticFormat::kMsvc, c.d);
    const std::string github = One(DiagnosticFormat::kGithub, c.d), json = One(DiagnosticFormat::kJson, c.d);
    EXPECT_EQ(gcc.rfind(c.gcc, 0), 0u) << gcc;
    EXPECT_EQ(msvc.rfind(c.msvc, 0), 0u) << msvc;
    EXPECT_EQ(github.rfind(c.github, 0), 0u) << github;
    EXPECT_NE(json.find(c.json), std::string::npos) << json;
    // The code ends the gcc line and follows the severity in the msvc one, never twice.
    const std::string code = std::string(" [") + lint::InfoOf(c.d.check).code + "]\n";
    EXPECT_EQ(gcc.substr(gcc.size() - code.size()), code) << gcc;
    EXPECT_EQ(msvc.find('['), std::string::npos) << msvc;
  }
}

// Sakura Editor's tag jump reads "FILE(LINE,COL):" at the start of a line; a name with
// spaces, parentheses or Japanese is taken whole, as the editor takes what precedes the
// last "(LINE,COL):".
TEST(Formats, MsvcLinesAreTagJumps) {
  const std::regex tagJump(R"(^(.+)\(([0-9]+),([0-9]+)\): (error|warning) ([a-z0-9-]+): .*\n$)");
  for (const char *path : {"a.xml", "C:\\Users\\taro\\ゲーム リスト (2).xml", "lists/a b.xml"}) {
    const std::string line = One(DiagnosticFormat::kMsvc, Made(12, 4, 12, 9), path);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, tagJump)) << line;
    EXPECT_EQ(m[1].str(), path);
    EXPECT_EQ(m[2].str(), "12");
    EXPECT_EQ(m[3].str(), "4");
  }
  // A message that would break the line, or act on a terminal, stays on one line.
  Diagnostic d = Made(3, 1, 0, 0);
  d.message = "two\nlines \x1B[2J";
  const std::string line = One(DiagnosticFormat::kMsvc, d);
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  EXPECT_EQ(line.find('\x1B'), std::string::npos) << line;
}

// Workflow commands: data escapes %, CR and LF; a property also the ':' and ',' that
// would end it. Order matters: "%" first, or the escapes themselves would be escaped.
TEST(Formats, GithubEscapes) {
  struct Case {
    const char *text, *data, *property;
  };
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"100%", "100%25", "100%25"},
      {"%0A", "%250A", "%250A"},
      {"a\nb", "a%0Ab", "a%0Ab"},
      {"a\r\nb", "a%0D%0Ab", "a%0D%0Ab"},
      {"C:\\lists\\a,b.xml", "C:\\lists\\a,b.xml", "C%3A\\lists\\a%2Cb.xml"},
      {"x::error file=y::z", "x::error file=y::z", "x%3A%3Aerror file=y%3A%3Az"},
      {"ゲーム,リスト", "ゲーム,リスト", "ゲーム%2Cリスト"},
      {"", "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(EscapeCommandData(c.text), c.data) << c.text;
    EXPECT_EQ(EscapeCommandProperty(c.text), c.property) << c.text;
  }
  // A file name and a message that would forge a second command stay one command.
  Diagnostic d = Made(2, 1, 0, 0);
  d.message = "x\n::error file=evil.xml,line=1::forged";
  const std::string line = One(DiagnosticFormat::kGithub, d, "a,b:c.xml");
  EXPECT_EQ(line.rfind("::error file=a%2Cb%3Ac.xml,line=2,col=1,title=date-form::A0B1C2D3: x", 0), 0u) << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
}

TEST(Formats, JsonDocumentWithFixesAndSummary) {
  const auto writer = MakeDiagnosticWriter(DiagnosticFormat::kJson, {"a\"b.xml", "a\"b.xml"});
  Diagnostic d = Made(5, 3, 5, 13);
  d.fixes = {{100, 110, "1997\x94\x4E" "5\x8C\x8E" "9\x93\xFA"},  // code page 932: 1997年5月9日
             {120, 120, "\xE5\xB9\xB4"}};                          // UTF-8: 年
  // One call after the other: the operands of + are not sequenced.
  std::string out = writer->Begin();
  out += writer->Write(d);
  out += writer->Write(Made(9, 0, 0, 0, Check::kElementMissing));
  lint::LintCounts counts;
  counts.entries = 3;
  counts.errors = 1;
  counts.warnings = 1;
  out += writer->End(counts);
  EXPECT_EQ(out.rfind("{\"list\": \"a\\\"b.xml\", \"diagnostics\": [\n  {\"line\": 5,", 0), 0u) << out;
  EXPECT_NE(out.find(", \"fix\": [{\"begin\": 100, \"end\": 110, \"replacement\": \"1997年5月9日\"}, "
                     "{\"begin\": 120, \"end\": 120, \"replacement\": \"年\"}]}"),
            std::string::npos)
      << out;
  // No fix, no key.
  EXPECT_EQ(out.find("\"fix\"", out.find("\"line\": 9")), std::string::npos) << out;
  EXPECT_NE(out.find("\n], \"summary\": {\"entries\": 3, \"errors\": 1, \"warnings\": 1, \"ignored\": 0}}\n"),
            std::string::npos)
      << out;
  // An empty run is a document too.
  const auto empty = MakeDiagnosticWriter(DiagnosticFormat::kJson, {"a.xml", "a.xml"});
  std::string nothing = empty->Begin();
  nothing += empty->End({});
  EXPECT_EQ(nothing,
            "{\"list\": \"a.xml\", \"diagnostics\": [], \"summary\": {\"entries\": 0, \"errors\": 0, "
            "\"warnings\": 0, \"ignored\": 0}}\n");
}

TEST(Formats, CsvQuotesWhatNeedsIt) {
  const auto writer = MakeDiagnosticWriter(DiagnosticFormat::kCsv, {"a,b.xml", "a,b.xml"});
  EXPECT_EQ(writer->Begin(), "file,line,column,endLine,endColumn,severity,code,crc,message\r\n");
  Diagnostic d = Made(4, 2, 4, 8);
  d.message = "say \"hi\", twice";
  EXPECT_EQ(writer->Write(d), "\"a,b.xml\",4,2,4,8,error,date-form,A0B1C2D3,\"say \"\"hi\"\", twice\"\r\n");
}

// SARIF names the list relative to the working folder, as code scanning maps it onto the
// checkout; a name elsewhere stays an absolute file URI.
TEST(Formats, SarifLocations) {
  struct Case {
    std::string path, location;
  };
  const std::string here = WorkingFolder();
  ASSERT_FALSE(here.empty());
  const Case cases[] = {
      {"lists/a.xml", R"({"uri": "lists/a.xml", "uriBaseId": "%SRCROOT%"})"},
      {"./lists/a.xml", R"({"uri": "lists/a.xml", "uriBaseId": "%SRCROOT%"})"},
      {"lists\\b c.xml", R"({"uri": "lists/b%20c.xml", "uriBaseId": "%SRCROOT%"})"},
      {"ゲーム.xml", R"({"uri": "%E3%82%B2%E3%83%BC%E3%83%A0.xml", "uriBaseId": "%SRCROOT%"})"},
      {"100%#?.xml", R"({"uri": "100%25%23%3F.xml", "uriBaseId": "%SRCROOT%"})"},
      {here + "/lists/a.xml", R"({"uri": "lists/a.xml", "uriBaseId": "%SRCROOT%"})"},
      {"/nowhere-else/a.xml", R"({"uri": "file:///nowhere-else/a.xml"})"},
  };
  for (const Case &c : cases) EXPECT_EQ(SarifArtifactLocation(c.path), c.location) << c.path;
}

std::string ScratchFile(const char *name, std::string_view bytes) {
  const std::string path = std::string(QUORVEL_SCRATCH) + "/" + name;
  std::FILE *file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

// The lines SARIF's fingerprints are made of, counted as the doctor counts them: LF,
// CR LF and a lone CR each end a line, and the text ends at the first NUL.
TEST(Formats, LineTextsCountLinesAsTheDoctorDoes) {
  static const char kText[] = "one\r\ntwo\rthree\n\nfive\0six\nseven";
  const std::string path = ScratchFile("line-texts.xml", std::string(kText, sizeof kText - 1));
  LineTexts lines(path);
  EXPECT_EQ(lines.Text(2), "two");
  EXPECT_EQ(lines.Text(2), "two");    // asked again
  EXPECT_EQ(lines.Text(3), "three");
  EXPECT_EQ(lines.Text(1), "one");    // back: read again from the start
  EXPECT_EQ(lines.Text(4), "");
  EXPECT_EQ(lines.Text(5), "five");   // the NUL ends it
  EXPECT_EQ(lines.Text(6), "");       // after the NUL: no line the host reads
  EXPECT_EQ(lines.Text(3), "three");
  // A line is kept up to a cap: a list may be one line of a gigabyte.
  LineTexts longLine(ScratchFile("line-texts-long.xml", std::string(LineTexts::kCap * 3, 'x') + "\nend"));
  EXPECT_EQ(longLine.Text(1).size(), LineTexts::kCap);
  EXPECT_EQ(longLine.Text(2), "end");
  // What cannot be read again gives no text, and no wait.
  EXPECT_EQ(LineTexts(std::string(QUORVEL_SCRATCH) + "/no-such-file.xml").Text(1), "");
  EXPECT_EQ(LineTexts(QUORVEL_SCRATCH).Text(1), "");  // a folder
  // A named pipe the doctor has read to its end: opened again, it would wait for a writer
  // that never comes.
  const std::string fifo = std::string(QUORVEL_SCRATCH) + "/line-texts.fifo";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // In a child that an alarm ends, so that a fault fails the test in seconds, not hangs it.
  EXPECT_EXIT(
      {
        alarm(5);
        std::exit(LineTexts(fifo).Text(1).empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  std::remove(fifo.c_str());
}

}  // namespace
}  // namespace quorvel::probe
