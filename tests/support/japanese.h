// japanese.h - the Japanese texts the tests use, in both encodings, spelled as bytes.
#pragma once

namespace quorvel::test::jp {

// 日本語
constexpr const char *kNihongoUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
constexpr const char *kNihongoSjis = "\x93\xFA\x96\x7B\x8C\xEA";
// 円 (yen)
constexpr const char *kYenUtf8 = "\xE5\x86\x86";
constexpr const char *kYenSjis = "\x89\x7E";
// 年 月 日 (year, month, day markers)
constexpr const char *kYearUtf8 = "\xE5\xB9\xB4";
constexpr const char *kMonthUtf8 = "\xE6\x9C\x88";
constexpr const char *kDayUtf8 = "\xE6\x97\xA5";
constexpr const char *kYearSjis = "\x94\x4E";
constexpr const char *kMonthSjis = "\x8C\x8E";
constexpr const char *kDaySjis = "\x93\xFA";
// 上旬 (early in the month), 平成 (an era name)
constexpr const char *kJoujunSjis = "\x8F\xE3\x8F\x7B";
constexpr const char *kHeiseiSjis = "\x95\xBD\x90\xAC";
// オープン価格 (open price), (税込) (tax included)
constexpr const char *kOpenPriceSjis = "\x83\x49\x81\x5B\x83\x76\x83\x93\x89\xBF\x8A\x69";
constexpr const char *kTaxInSjis = "(\x90\xC5\x8D\x9E)";
// １，９８０ full-width digits and comma; ￥ full-width yen sign
constexpr const char *kFullWidth1980Sjis = "\x82\x50\x81\x43\x82\x58\x82\x57\x82\x4F";
constexpr const char *kFullWidthYenSjis = "\x81\x8F";

}  // namespace quorvel::test::jp
