// lint_codes.cpp - the table of checks.
#include "lint/lint_codes.h"

#include <unordered_map>

namespace quorvel::probe::lint {
namespace {

constexpr bool kError = true, kWarning = false;

const CheckInfo kChecks[] = {
    {"empty-list", kError, {"the list is empty", "リストが空"}},
    {"utf16", kError, {"the list is UTF-16", "リストが UTF-16"}},
    {"no-entries", kError, {"no <GAME> entry at all", "<GAME> エントリが1つもない"}},
    {"nul-byte", kError, {"a NUL byte: the host reads no further", "NUL バイト（ホストはその先を読まない）"}},
    {"encoding-mismatch", kError,
     {"the plug-in reads the values in one encoding, the list is in the other (named once, at the cause)",
      "プラグインが読む文字コードとリストの実際の文字コードが違う（原因の行で1回だけ報告）"}},
    {"encoding-stray", kError,
     {"one value (or entry) in another encoding than the rest of the list", "1つの値（またはエントリ）だけがリストのほかの部分と違う文字コード"}},
    {"cp932-missing", kError,
     {"characters code page 932 lacks, shown as ? (all of them, per value)",
      "コードページ 932 にない文字（ホストには ? と表示される。値の中のすべてを挙げる）"}},
    {"cp932-approximated", kWarning,
     {"characters code page 932 lacks, shown as a look-alike", "コードページ 932 にない文字（似た文字で表示される）"}},
    {"marker-inexact", kError,
     {"an entry marker other than <GAME> exactly (<GAME id=\"1\">, <GAME >, <GMAE>)",
      "<GAME> と完全一致しないエントリの目印（<GAME id=\"1\">、<GAME >、<GMAE> など）"}},
    {"key-before-marker", kError, {"a ROMCRC before the first <GAME>", "最初の <GAME> より前の ROMCRC"}},
    {"key-missing", kError, {"an entry without ROMCRC", "ROMCRC のないエントリ"}},
    {"key-unclosed", kError, {"a ROMCRC not followed by </ROMCRC>", "</ROMCRC> が直後にない ROMCRC"}},
    {"key-empty", kError, {"an empty ROMCRC", "空の ROMCRC"}},
    {"key-space", kError, {"white space in a ROMCRC", "空白や改行を含む ROMCRC"}},
    {"key-not-hex", kError, {"a ROMCRC with other than hexadecimal digits", "16進数以外を含む ROMCRC"}},
    {"key-too-long", kError, {"a ROMCRC of more than 8 digits", "8桁を超える ROMCRC"}},
    {"key-second", kError,
     {"a second ROMCRC in one entry (its CRC shows this entry's data)",
      "1つのエントリに2つ目の ROMCRC（その CRC でもこのエントリのデータが表示される）"}},
    {"crc-duplicate", kError,
     {"a CRC an earlier entry holds (saying so when that one is inside a comment)",
      "前のエントリと同じ CRC（前のものがコメント内ならそう伝える）"}},
    {"crc-shadowed", kError,
     {"an entry hidden by another's CRC in padded form (1234 and 00001234)",
      "0 埋めした形の CRC を持つ別のエントリに隠されるエントリ（1234 と 00001234）"}},
    {"entry-in-comment", kWarning,
     {"an entry inside <!-- -->, which the plug-in still reads", "<!-- --> の中のエントリ（プラグインは読む）"}},
    {"element-missing", kWarning, {"an entry without some of the eight elements", "8つの要素の一部がないエントリ"}},
    {"element-unclosed", kError, {"an element not closed before the entry ends", "エントリの終わりまでに閉じていない要素"}},
    {"element-attributes", kError, {"an element with attributes, which the plug-in never reads", "属性付きの要素（プラグインは読まない）"}},
    {"element-self-closing", kWarning, {"a self-closing element <X/>, which the plug-in never reads", "空要素タグ <X/>（プラグインは読まない）"}},
    {"element-repeated", kWarning, {"an element written twice in one entry", "1つのエントリで2回書かれた要素"}},
    {"value-cdata", kError, {"a CDATA section, shown with its markers", "CDATA セクション（目印ごと表示される）"}},
    {"value-whitespace", kWarning,
     {"white space or line breaks around or inside a text value (a title wrapped over lines)",
      "テキストの値の前後や途中の空白・改行（複数行に折り返したタイトルなど）"}},
    {"entity-unknown", kWarning,
     {"a reference such as &eacute; or &#233;, which the plug-in does not decode",
      "&eacute; や &#233; のような、プラグインが解釈しない参照"}},
    {"entity-double", kWarning, {"an entity escaped twice (&amp;amp;)", "二重にエスケープした実体参照（&amp;amp;）"}},
    {"price-not-numeric", kWarning,
     {"a price written as a number with full-width digits or separators (1，980円)",
      "全角の数字や区切りを使った数値の価格（1，980円）"}},
    {"date-form", kError,
     {"a sale date the host shows wrongly or not at all (not YYYY年[M月[D日]])",
      "正しく表示されない発売日（YYYY年[M月[D日]] の形でない）"}},
    {"date-impossible", kWarning, {"a sale date that is no date of the calendar (2005年2月30日)", "暦にない発売日（2005年2月30日）"}},
    {"country-code", kError, {"a country that is empty, not a number or outside 0-25", "空、数値でない、0～25 の範囲外の国"}},
    {"country-trailing", kWarning, {"text after the country code, which the host drops", "国コードの後ろの文字（無視される）"}},
    {"year-range", kError, {"a year that is not a number from 1850 to 2060", "1850～2060 の数値でない年"}},
    {"year-trailing", kWarning, {"text after the year, which the host drops", "年の後ろの文字（無視される）"}},
    {"release-number-start", kError,
     {"an image number (RELEASENUMBER) that starts with neither a letter nor an ASCII digit",
      "英字・半角数字でない文字で始まる画像番号（RELEASENUMBER）"}},
    {"ignore-unknown", kWarning,
     {"a lint-ignore comment naming no check", "存在しないチェックを指定した lint-ignore コメント"}},
    {"key-no-opening", kWarning,
     {"a </ROMCRC> with no <ROMCRC> of its own (the host finds the CRC all the same)",
      "対応する <ROMCRC> のない </ROMCRC>（ホストはそれでも CRC を見つける）"}},
    {"entry-nested", kError,
     {"a <GAME> before the entry's </GAME> (or inside a comment) ending it early, its later elements lost",
      "エントリの </GAME> より前（またはコメント内）の <GAME>。そこでエントリが終わり、後の要素が失われる"}},
    {"element-misspelt", kError,
     {"an element name misspelt (<PUBLISER>), which the plug-in never reads", "つづりの違う要素名（<PUBLISER> など。プラグインは読まない）"}},
    {"value-comment", kError,
     {"a comment <!-- --> inside a value, which the host shows as part of it", "値の中のコメント <!-- -->（値の一部として表示される）"}},
    {"values-swapped", kError,
     {"a sale date in IM2CRC and a price in IM1CRC (the two swapped)", "IM2CRC に発売日、IM1CRC に価格（入れ違い）"}},
};
static_assert(sizeof(kChecks) / sizeof(kChecks[0]) == static_cast<size_t>(Check::kCount));

}  // namespace

const CheckInfo &InfoOf(Check check) { return kChecks[static_cast<size_t>(check)]; }

bool CarriesFixIt(Check check) {
  switch (check) {
    case Check::kEncodingMismatch: case Check::kEncodingStray: case Check::kCp932Missing:
    case Check::kCp932Approximated: case Check::kMarkerInexact: case Check::kKeyUnclosed: case Check::kKeySpace:
    case Check::kKeyNotHex: case Check::kElementMisspelt: case Check::kElementUnclosed: case Check::kElementAttributes:
    case Check::kElementSelfClosing: case Check::kValueCdata: case Check::kValueWhitespace: case Check::kValueComment:
    case Check::kEntityUnknown: case Check::kEntityDouble: case Check::kPriceNotNumeric: case Check::kDateForm:
    case Check::kCountryCode: case Check::kCountryTrailing: case Check::kYearRange: case Check::kYearTrailing:
    case Check::kReleaseNumberStart:
      return true;
    default:
      return false;
  }
}

std::optional<Check> CheckNamed(std::string_view code) {
  // Asked once per code a lint-ignore comment names, and one may name millions.
  static const std::unordered_map<std::string_view, Check> kByCode = [] {
    std::unordered_map<std::string_view, Check> byCode;
    for (size_t i = 0; i < static_cast<size_t>(Check::kCount); ++i) byCode.emplace(kChecks[i].code, static_cast<Check>(i));
    return byCode;
  }();
  const auto it = kByCode.find(code);
  if (it == kByCode.end()) return std::nullopt;
  return it->second;
}

}  // namespace quorvel::probe::lint
