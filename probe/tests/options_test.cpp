// options_test.cpp - the probe's command line: what it accepts and what it refuses.
#include <gtest/gtest.h>

#include "options.h"

namespace quorvel::probe {
namespace {

TEST(Options, Accepted) {
  struct Case {
    std::vector<std::string> args;
    Options want;
  };
  auto with = [](auto change) {
    Options o;
    o.listPath = "list.xml";
    change(o);
    return o;
  };
  const Case cases[] = {
      {{"list.xml"}, with([](Options &) {})},
      {{"--crc", "1a2b", "--crc-kind", "1", "list.xml"},
       with([](Options &o) { o.crc = "1a2b"; o.crcKind = 1; })},
      {{"--crc=", "list.xml"}, with([](Options &o) { o.crc = ""; })},
      {{"list.xml", "--crc-kind=-7", "--json"},
       with([](Options &o) { o.crcKind = -7; o.format = Format::Json; })},
      {{"--csv", "--check", "--plugin", "x/libQ.so", "list.xml"},
       with([](Options &o) { o.format = Format::Csv; o.check = true; o.pluginPath = "x/libQ.so"; })},
      {{"--", "list.xml"}, with([](Options &) {})},
      {{"--crc", "0x1A2B3C4D", "list.xml"}, with([](Options &o) { o.crc = "1A2B3C4D"; })},
      {{"--crc=0Xbeef", "list.xml"}, with([](Options &o) { o.crc = "beef"; })},
      {{"--crc", "0", "list.xml"}, with([](Options &o) { o.crc = "0"; })},
      {{"--lint", "list.xml"}, with([](Options &o) { o.lint = true; })},
      {{"--csv", "--bom", "list.xml"}, with([](Options &o) { o.format = Format::Csv; o.bom = true; })},
      {{"--diff", "b.so", "--csv", "list.xml"},
       with([](Options &o) { o.diffPluginPath = "b.so"; o.format = Format::Csv; })},
      {{"--lang", "ja", "list.xml"}, with([](Options &o) { o.language = Language::kJapanese; })},
      {{"list.xml", "--lang=ja", "--lang=en"}, with([](Options &o) { o.language = Language::kEnglish; })},
      // --format for the doctor; --json and --csv are two of its names, for the table too.
      {{"--lint", "--format", "msvc", "list.xml"},
       with([](Options &o) { o.lint = true; o.diagnosticFormat = DiagnosticFormat::kMsvc; })},
      {{"--fix", "--format=sarif", "list.xml", "--output", "-"},
       with([](Options &o) { o.fix = true; o.outputPath = "-"; o.diagnosticFormat = DiagnosticFormat::kSarif; })},
      {{"--lint", "--json", "list.xml"},
       with([](Options &o) { o.lint = true; o.diagnosticFormat = DiagnosticFormat::kJson; })},
      {{"--lint", "--csv", "--format", "csv", "list.xml"},
       with([](Options &o) { o.lint = true; o.diagnosticFormat = DiagnosticFormat::kCsv; })},
      {{"--format", "json", "list.xml"}, with([](Options &o) { o.format = Format::Json; })},
      {{"--format", "csv", "--bom", "list.xml"}, with([](Options &o) { o.format = Format::Csv; o.bom = true; })},
      {{"--lint", "--lang", "en", "list.xml"},
       with([](Options &o) { o.lint = true; o.language = Language::kEnglish; })},
      {{"--report", "list.xml", "--output", "-"}, with([](Options &o) { o.report = true; o.outputPath = "-"; })},
      {{"--report", "--plugin", "x/libQ.so", "--lang=ja", "list.xml", "--output=r.html"},
       with([](Options &o) {
         o.report = true;
         o.pluginPath = "x/libQ.so";
         o.language = Language::kJapanese;
         o.outputPath = "r.html";
       })},
      // The language server takes its lists from the editor.
      {{"--lsp"}, with([](Options &o) { o.lsp = true; o.listPath.clear(); })},
      {{"--lsp", "--plugin", "x/libQ.so", "--lang=ja"}, with([](Options &o) {
         o.lsp = true;
         o.listPath.clear();
         o.pluginPath = "x/libQ.so";
         o.language = Language::kJapanese;
       })},
  };
  for (const Case &c : cases) {
    const ParseResult r = ParseOptions(c.args);
    ASSERT_EQ(r.error, "") << c.args[0];
    EXPECT_EQ(r.options.listPath, c.want.listPath);
    EXPECT_EQ(r.options.crc, c.want.crc);
    EXPECT_EQ(r.options.crcKind, c.want.crcKind);
    EXPECT_EQ(r.options.format, c.want.format);
    EXPECT_EQ(r.options.check, c.want.check);
    EXPECT_EQ(r.options.pluginPath, c.want.pluginPath);
    EXPECT_EQ(r.options.lint, c.want.lint);
    EXPECT_EQ(r.options.lsp, c.want.lsp);
    EXPECT_EQ(r.options.bom, c.want.bom);
    EXPECT_EQ(r.options.diffPluginPath, c.want.diffPluginPath);
    EXPECT_EQ(r.options.language, c.want.language);
    EXPECT_EQ(r.options.fix, c.want.fix);
    EXPECT_EQ(r.options.report, c.want.report);
    EXPECT_EQ(r.options.outputPath, c.want.outputPath);
    EXPECT_EQ(r.options.diagnosticFormat, c.want.diagnosticFormat) << c.args[0] << " " << c.args[1];
    EXPECT_FALSE(r.options.help);
  }
}

TEST(Options, Refused) {
  struct Case {
    std::vector<std::string> args;
    const char *message;  // part of the error
  };
  const Case cases[] = {
      {{}, "no list file"},
      {{"a.xml", "b.xml"}, "one list file only"},
      {{"--crc"}, "--crc needs a value"},
      {{"list.xml", "--plugin"}, "--plugin needs a value"},
      {{"--plugin=", "list.xml"}, "--plugin needs a path"},
      {{"--crc-kind", "abc", "list.xml"}, "whole number"},
      {{"--crc-kind", "99999999999", "list.xml"}, "whole number"},
      {{"--crc-kind", "1x", "list.xml"}, "whole number"},
      {{"--crc-kind=", "list.xml"}, "whole number"},
      {{"--csv", "--json", "list.xml"}, "cannot be used together"},
      {{"--verbose", "list.xml"}, "unknown option --verbose"},
      {{"-x", "list.xml"}, "unknown option -x"},
      {{"--check=yes", "list.xml"}, "takes no value"},
      {{"--lint", "--crc", "1", "list.xml"}, "--lint reads the list alone and takes no --crc"},
      {{"--lint", "--format", "xml", "list.xml"}, "--format takes gcc, msvc, json, csv, sarif or github, not \"xml\""},
      {{"--lint", "--format", "list.xml"}, "not \"list.xml\""},  // a value, whatever it looks like
      {{"--lint", "--format=JSON", "list.xml"}, "not \"JSON\""},
      {{"--lint", "--format", "sarif", "--json", "list.xml"}, "--format sarif and --json name two formats"},
      {{"--format", "csv", "--json", "list.xml"}, "--format csv and --json name two formats"},
      {{"--format", "msvc", "list.xml"}, "--format msvc goes with --lint or --fix"},
      {{"--lint", "--csv", "--bom", "list.xml"}, "takes no --bom"},
      {{"--lint", "--check", "list.xml"}, "takes no --check"},
      {{"--plugin", "a.so", "--lint", "list.xml"}, "takes no --plugin"},
      {{"--lint"}, "no list file"},
      {{"--bom", "list.xml"}, "--bom goes with --csv"},
      {{"--json", "--bom", "list.xml"}, "--bom goes with --csv"},
      {{"--diff", "list.xml"}, "no list file"},
      {{"--diff=", "list.xml"}, "--diff needs a path"},
      {{"--diff", "b.so", "--json", "list.xml"}, "--diff cannot be used with --json"},
      {{"--diff", "b.so", "--check", "list.xml"}, "--diff cannot be used with --check"},
      {{"--lang", "fr", "list.xml"}, "--lang takes ja or en, not \"fr\""},
      {{"--lang=JA", "list.xml"}, "--lang takes ja or en, not \"JA\""},
      {{"list.xml", "--lang"}, "option --lang needs a value"},
      {{"--ignore", "X", "list.xml"}, "--ignore goes with --lint"},
      {{"--fail-on", "error", "list.xml"}, "--fail-on goes with --lint"},
      {{"--fail-on", "warning", "list.xml"}, "--fail-on goes with --lint"},  // the default, still refused
      {{"--ignore", "", "list.xml"}, "--ignore goes with --lint"},
      {{"--ignore=,", "--fail-on=error", "list.xml"}, "--ignore goes with --lint"},
      {{"--lint", "--fail-on", "fatal", "list.xml"}, "--fail-on takes error or warning"},
      // The report holds the doctor's findings and the whole table: nothing narrows it.
      {{"--report", "list.xml"}, "--report needs --output"},
      {{"--report", "--crc", "1", "list.xml", "--output", "-"}, "--report takes no --crc"},
      {{"--report", "--json", "list.xml", "--output", "-"}, "--report takes no --json"},
      {{"--report", "--check", "list.xml", "--output", "-"}, "--report takes no --check"},
      {{"--report", "--diff", "b.so", "list.xml", "--output", "-"}, "--report takes no --diff"},
      {{"--report", "--lint", "list.xml", "--output", "-"}, "--lint reads the list alone and takes no --report"},
      {{"--report", "--fix", "list.xml", "--output", "-"}, "takes no --report"},
      {{"--report", "--ignore", "X", "list.xml", "--output", "-"}, "--ignore goes with --lint"},
      {{"list.xml", "--output", "r.html"}, "--output goes with --fix or --report"},
      {{"--lsp", "list.xml"}, "--lsp speaks over standard input and output and takes no LIST (list.xml)"},
      {{"--lsp", "--lint"}, "takes no --lint"},
      {{"--fix", "--lsp"}, "takes no --fix"},
      {{"--lsp", "--ignore", "date-form"}, "takes no --ignore"},
      {{"--lsp", "--csv"}, "takes no --csv"},
      {{"--lsp", "--output", "x"}, "takes no --output"},
      {{"--lsp=1"}, "takes no value"},
  };
  for (const Case &c : cases) {
    const ParseResult r = ParseOptions(c.args);
    EXPECT_NE(r.error.find(c.message), std::string::npos)
        << "got \"" << r.error << "\", want \"" << c.message << "\"";
  }
}

// --lang is found before anything else is parsed, so that an error that comes before it
// on the command line is already told in its language.
TEST(Options, LanguageOptionIsFoundFirst) {
  struct Case {
    std::vector<std::string> args;
    std::optional<Language> want;
  };
  const Case cases[] = {
      {{"list.xml"}, std::nullopt},
      {{"--frobnicate", "--lang", "ja"}, Language::kJapanese},
      {{"--lang=ja", "--csv", "--json", "list.xml"}, Language::kJapanese},
      {{"--lang", "ja", "--lang", "en"}, Language::kEnglish},  // the last one, as parsing takes it
      {{"--lang", "xx", "list.xml"}, std::nullopt},            // refused later, in the user's language
      {{"--lang"}, std::nullopt},
      {{"--plugin", "--lang", "ja"}, std::nullopt},  // a path named --lang, then a list named ja
      {{"--", "--lang", "ja"}, std::nullopt},        // list files
      {{"--crc=--lang", "--lang", "ja"}, Language::kJapanese},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(LanguageOption(c.args), c.want) << ::testing::PrintToString(c.args);
  }
}

TEST(Options, ErrorsComeInTheLanguageOfTheRun) {
  struct Case {
    std::vector<std::string> args;
    const char *ja;
  };
  const Case cases[] = {
      {{}, "リストファイルが指定されていません"},
      {{"--verbose", "list.xml"}, "不明なオプションです: --verbose"},
      {{"--crc-kind", "abc", "list.xml"}, "--crc-kind には整数を指定してください (\"abc\" は使えません)"},
      {{"--csv", "--json", "list.xml"}, "--csv と --json は同時に使えません"},
      {{"--lint", "--bom", "list.xml"}, "--lint はリストだけを調べるため --bom は使えません"},
      {{"--format", "github", "list.xml"},
       "--format github は --lint か --fix と一緒に使います (表には csv か json を指定できます)"},
      {{"a.xml", "b.xml"}, "リストファイルは 1 つだけ指定してください (\"b.xml\" も指定されています)"},
  };
  SetLanguage(Language::kJapanese);
  for (const Case &c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.ja);
  SetLanguage(Language::kEnglish);
  for (const Case &c : cases) EXPECT_EQ(ParseOptions(c.args).error.find("\xE3"), std::string::npos);
}

TEST(Options, HelpWinsOverEverythingElse) {
  for (const auto &args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--bogus", "--help"}, {"--csv", "--json", "-h", "a", "b"}}) {
    const ParseResult r = ParseOptions(args);
    EXPECT_TRUE(r.options.help);
    EXPECT_EQ(r.error, "");
  }
  // Both languages name every option, the result codes and every exit status.
  for (const Language language : {Language::kEnglish, Language::kJapanese}) {
    SetLanguage(language);
    const std::string usage = UsageText();
    SetLanguage(Language::kEnglish);
    for (const char *part : {"--crc ", "--crc-kind", "--plugin", "--csv", "--json", "--check",
                             "--bom", "--diff", "--lint", "--fail-on error|warning",
                             "--ignore CODE[,CODE]", "--lang ja|en", "--help", "KeyNotFound",
                             "BadValue", "0xC000013A", "130 ", "4 ", "--format NAME", "LIST:LINE:COL: ",
                             "LIST(LINE,COL): error CODE: ", " gcc ", " msvc ", " json ", " csv ", " sarif ",
                             " github "}) {
      EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(usage.rfind(language == Language::kJapanese ? "使い方: " : "Usage: ", 0), 0u);
  }
}

}  // namespace
}  // namespace quorvel::probe
