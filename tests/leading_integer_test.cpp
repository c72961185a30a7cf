// leading_integer_test.cpp - numbers read the way atoi reads them, saturating.
#include <gtest/gtest.h>

#include "getters/scratch_field.h"

namespace quorvel {
namespace {

TEST(LeadingInteger, Table) {
  // Rows follow atoi: any run of space, tab, newline, vertical tab, form feed or return is
  // skipped, one sign is taken, digits stop at the first other byte, and out-of-range values clamp
  // to the int32_t limits instead of wrapping.
  const std::pair<std::string, int32_t> rows[] = {
      {"123", 123},      {"  \t\n\v\f\r42", 42}, {"+7", 7},          {"-7", -7},
      {"007x", 7},       {"x7", 0},              {"", 0},            {"+", 0},
      {"- 5", 0},        {"+-5", 0},             {"2147483647", 2147483647},
      {"2147483648", 2147483647},                {"-2147483648", INT32_MIN},
      {"-99999999999999", INT32_MIN},            {"99999999999999999999999", 2147483647},
  };
  for (const auto &[text, value] : rows) EXPECT_EQ(LeadingInteger(text), value) << text;
}

}  // namespace
}  // namespace quorvel
