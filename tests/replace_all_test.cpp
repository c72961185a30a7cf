// replace_all_test.cpp - left to right, never rescanning what was put in.
#include <gtest/gtest.h>

#include "lookup/replace_all.h"

namespace quorvel {
namespace {

TEST(ReplaceAll, Table) {
  struct Row {
    std::string text, pattern, replacement, expected;
  };
  const Row rows[] = {
      {"1,980", ",", "", "1980"},
      {"1,,,980", ",", "", "1980"},           // adjacent occurrences all go
      {"aaa", "a", "aa", "aaaaaa"},           // inserted text is not rescanned
      {"-1--1-*", "-1-", "-01-", "-01--01-*"},
      {"-1-1-", "-1-", "-01-", "-01-1-"},     // a shared hyphen is consumed by the first
      {"abc", "x", "y", "abc"},
      {"", ",", "", ""},
      {"--", "--", "-", "-"},
      {"---", "--", "-", "--"},
  };
  for (const Row &row : rows) {
    std::string text = row.text;
    ReplaceAll(text, row.pattern, row.replacement);
    EXPECT_EQ(text, row.expected) << row.text << " / " << row.pattern;
  }
}

}  // namespace
}  // namespace quorvel
