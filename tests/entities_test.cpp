// entities_test.cpp - one pass, five entities, everything else kept.
#include <gtest/gtest.h>

#include "lookup/entities.h"

namespace quorvel::lookup {
namespace {

TEST(DecodeEntities, Table) {
  const std::pair<std::string, std::string> rows[] = {
      {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
      {"&amp;lt;", "&lt;"},
      {"&amp;amp;", "&amp;"},
      {"&&amp;", "&&"},
      {"&#60; &#x3C; &AMP; &amp &", "&#60; &#x3C; &AMP; &amp &"},
      {"tail &", "tail &"},
      {"", ""},
  };
  for (const auto &[in, out] : rows) EXPECT_EQ(DecodeEntities(in), out) << in;
}

}  // namespace
}  // namespace quorvel::lookup
