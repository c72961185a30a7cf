// price_test.cpp - the numeric price of Quorvel_PriceNumeric: "," and "円" removed.
#include <gtest/gtest.h>

#include "tests/support/field_case.h"
#include "tests/support/game_list.h"
#include "tests/support/japanese.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

// Builds a one-entry list keyed 12345678 whose IM2CRC element holds the price. The default
// Shift_JIS declaration means the bytes reach the getter unconverted.
std::string PriceList(const std::string &price, const char *declaration = kSjisDeclaration) {
  return GameList({Game("12345678", {{"IM2CRC", price}})}, declaration);
}

TEST(NumericPrice, WorkedExamples) {
  const std::string yen = jp::kYenSjis;
  struct Row {
    std::string price, written;
    int32_t result;
  };
  // Each result is the number of bytes written. For example, "1,980" plus the two yen bytes (7
  // bytes) loses the comma and the yen, leaving "1980", so the result is 4. Full-width digits, the
  // full-width comma and the full-width yen stay, because only the ASCII comma and the two-byte
  // yen are removed. Rows where nothing is left answer -768.
  const Row rows[] = {
      {"1,980" + yen, "1980", 4},
      {"3,800", "3800", 4},
      {jp::kOpenPriceSjis, jp::kOpenPriceSjis, 12},
      {"1,980" + yen + jp::kTaxInSjis, std::string("1980") + jp::kTaxInSjis, 10},
      {"1,980 " + yen, "1980 ", 5},
      {std::string(jp::kFullWidth1980Sjis) + yen, jp::kFullWidth1980Sjis, 10},
      {std::string(jp::kFullWidthYenSjis) + "1,980", std::string(jp::kFullWidthYenSjis) + "1980", 6},
      {"1,,980", "1980", 4},
      {yen, "", -768},
      {",," + yen + ",", "", -768},
      {"", "", -768},
  };
  const QuorvelFieldGetter getPrice = LoadPlugin("Quorvel_PriceNumeric").GetPrice;
  for (const Row &row : rows) {
    const std::string list = PriceList(row.price);
    ExpectText(getPrice, {"fetch " + row.written, list, "12345678", 0, 256, row.result, row.written});
    // A size query answers the length plus one for the terminator, but a negative code comes back
    // unchanged.
    const int32_t sized = row.result < 0 ? row.result : row.result + 1;
    ExpectText(getPrice, {"size query " + row.written, list, "12345678", 0, 0, sized, ""});
  }
}

TEST(NumericPrice, CutsAndErrors) {
  const QuorvelFieldGetter getPrice = LoadPlugin("Quorvel_PriceNumeric").GetPrice;
  const std::string list = PriceList(std::string("1,980") + jp::kYenSjis);
  // outSize 3 leaves room for two bytes and the NUL, so "1980" is cut to "19" and the result is 2.
  ExpectText(getPrice, {"outSize 3", list, "12345678", 0, 3, 2, "19"});
  ExpectText(getPrice, {"unknown crc", list, "0BADC0DE", 0, 64, -512, ""});
  const std::string noPrice = GameList({Game("12345678", {{"TITLE", "x"}})});
  ExpectText(getPrice, {"no price element", noPrice, "12345678", 0, 64, -513, ""});
  // The lookup hands over at most 254 bytes; the removals come after that cut.
  const std::string longPrice(300, '9');
  // The 300 nines are cut to 254 by the lookup, not by outSize, which here is 400.
  ExpectText(getPrice, {"254-byte cut", PriceList(longPrice), "12345678", 0, 400, 254,
                        std::string(254, '9')});
}

TEST(NumericPrice, YenIsMatchedInCodePage932Only) {
  const QuorvelFieldGetter getPrice = LoadPlugin("Quorvel_PriceNumeric").GetPrice;
  const std::string yenUtf8 = jp::kYenUtf8;
  // With a UTF-8 declaration the yen is converted to code page 932 first, so it matches and is
  // removed.
  ExpectText(getPrice, {"converted from UTF-8, then removed",
                        PriceList("1,980" + yenUtf8, kUtf8Declaration), "12345678", 0, 64, 4, "1980"});
  // The three UTF-8 bytes of the yen never match the two-byte pattern, so 4 + 3 = 7 bytes are
  // kept.
  ExpectText(getPrice, {"an undeclared list keeps the UTF-8 bytes",
                        PriceList("1,980" + yenUtf8, kSjisDeclaration), "12345678", 0, 64, 7,
                        "1980" + yenUtf8});
  // 0x89 0x7E is removed wherever it stands, also as the tail of another character.
  ExpectText(getPrice, {"byte-wise match", PriceList("\x82\x89\x7E" "5"), "12345678", 0, 64, 2,
                        "\x82" "5"});
}

}  // namespace
}  // namespace quorvel::test
