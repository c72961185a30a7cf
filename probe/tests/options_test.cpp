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
    EXPECT_EQ(r.options.bom, c.want.bom);
    EXPECT_EQ(r.options.diffPluginPath, c.want.diffPluginPath);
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
      {{"--lint", "--json", "list.xml"}, "takes no --json"},
      {{"--lint", "--check", "list.xml"}, "takes no --check"},
      {{"--plugin", "a.so", "--lint", "list.xml"}, "takes no --plugin"},
      {{"--lint"}, "no list file"},
      {{"--bom", "list.xml"}, "--bom goes with --csv"},
      {{"--json", "--bom", "list.xml"}, "--bom goes with --csv"},
      {{"--diff", "list.xml"}, "no list file"},
      {{"--diff=", "list.xml"}, "--diff needs a path"},
      {{"--diff", "b.so", "--json", "list.xml"}, "--diff cannot be used with --json"},
      {{"--diff", "b.so", "--check", "list.xml"}, "--diff cannot be used with --check"},
  };
  for (const Case &c : cases) {
    const ParseResult r = ParseOptions(c.args);
    EXPECT_NE(r.error.find(c.message), std::string::npos)
        << "got \"" << r.error << "\", want \"" << c.message << "\"";
  }
}

TEST(Options, HelpWinsOverEverythingElse) {
  for (const auto &args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--bogus", "--help"}, {"--csv", "--json", "-h", "a", "b"}}) {
    const ParseResult r = ParseOptions(args);
    EXPECT_TRUE(r.options.help);
    EXPECT_EQ(r.error, "");
  }
  const std::string usage = UsageText();
  for (const char *option : {"--crc ", "--crc-kind", "--plugin", "--csv", "--json", "--check",
                             "--bom", "--diff", "--lint", "--help", "KeyNotFound", "BadValue",
                             "Exit status"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace quorvel::probe
