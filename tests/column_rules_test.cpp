// column_rules_test.cpp - the column rules on their own: the number reading they share,
// and where a number ends (what the list doctor quotes as dropped).
#include <gtest/gtest.h>

#include "columns/column_rules.h"

namespace quorvel::columns {
namespace {

TEST(LeadingInteger, Table) {
  const std::pair<std::string, int32_t> rows[] = {
      {"123", 123},      {"  \t\n\v\f\r42", 42}, {"+7", 7},          {"-7", -7},
      {"007x", 7},       {"x7", 0},              {"", 0},            {"+", 0},
      {"- 5", 0},        {"+-5", 0},             {"2147483647", 2147483647},
      {"2147483648", 2147483647},                {"-2147483648", INT32_MIN},
      {"-99999999999999", INT32_MIN},            {"99999999999999999999999", 2147483647},
  };
  for (const auto &[text, value] : rows) EXPECT_EQ(LeadingInteger(text), value) << text;
}

TEST(LeadingNumber, EndsWhereTheDigitsEnd) {
  struct Row { const char *text; bool digits; size_t end; };
  const Row rows[] = {{" 12ab", true, 3}, {"+7", true, 2}, {"abc", false, 0}, {"-", false, 0},
                      {"", false, 0},     {"0012 ", true, 4}};
  for (const Row &row : rows) {
    const LeadingNumber number = ReadLeadingNumber(row.text);
    EXPECT_EQ(number.digits, row.digits) << row.text;
    EXPECT_EQ(number.end, row.end) << row.text;
  }
}

}  // namespace
}  // namespace quorvel::columns
