// check_explanations.cpp - the table, in the order of lint::Check.
#include "messages/check_explanations.h"

namespace quorvel::probe::msg {
namespace {

const CheckExplanation kExplanations[] = {
    // empty-list
    {{"No game at all.", "ゲームが 1 つも表示されません。"},
     {"Write a list of <GAME> entries.", "<GAME> エントリのリストを書いてください。"}},
    // utf16
    {{"No game: UTF-16 has a NUL byte in nearly every character, and the host stops at the first.",
      "ゲームが表示されません。UTF-16 はほぼすべての文字に NUL バイトを含み、ホストは最初の NUL で読むのをやめます。"},
     {"Save the list as UTF-8 (declared) or code page 932.", "リストを UTF-8（宣言付き）かコードページ 932 で保存してください。"}},
    // no-entries
    {{"No game: there is no entry marker.", "ゲームが表示されません。エントリの目印がありません。"},
     {"Begin each entry with <GAME>.", "各エントリを <GAME> で始めてください。"}},
    // nul-byte
    {{"Nothing after the NUL byte, where the host stops reading.", "NUL バイトより後は表示されません。ホストはそこで読むのをやめます。"},
     {"A game list is text: remove the binary data.", "ゲームリストはテキストです。バイナリデータを取り除いてください。"}},
    // encoding-mismatch
    {{"Every non-ASCII value garbled (and, for UTF-8 read as code page 932, sale dates written with 年月日 as NoValue); said once, at the cause.",
      "ASCII 以外を含む値がすべて文字化けします（UTF-8 をコードページ 932 として読むと、年月日で書いた発売日は NoValue）。原因の行で 1 回だけ報告します。"},
     {"Save the list in the declared encoding, or declare the real one; remove a stray UTF-8 before the first ?>.",
      "宣言どおりの文字コードで保存するか、実際の文字コードを宣言してください。最初の ?> より前にある余計な UTF-8 の文字は消してください。"}},
    // encoding-stray
    {{"That one value garbled (a sale date: NoValue).", "その値だけが文字化けします（発売日なら NoValue）。"},
     {"Write it in the encoding of the rest of the list.", "リストのほかの部分と同じ文字コードで書いてください。"}},
    // cp932-missing
    {{"? for each character code page 932 lacks.", "コードページ 932 にない文字はそれぞれ ? と表示されます。"},
     {"Use another character.", "別の文字を使ってください。"}},
    // cp932-approximated
    {{"A look-alike for a character code page 932 lacks.", "コードページ 932 にない文字は似た文字で表示されます。"},
     {"Use a character code page 932 has, or accept the look-alike.", "コードページ 932 にある文字を使うか、似た文字での表示を受け入れてください。"}},
    // marker-inexact
    {{"No entry starts there: its CRC shows the entry before (before the first <GAME>: FieldNotFound in every column).",
      "そこからエントリが始まりません。その CRC には前のエントリが表示されます（最初の <GAME> より前なら全列 FieldNotFound）。"},
     {"Write <GAME> exactly.", "<GAME> と正確に書いてください。"}},
    // key-before-marker
    {{"FieldNotFound in every column: the CRC is found, but no entry.", "全列 FieldNotFound。CRC は見つかりますが、エントリがありません。"},
     {"Put <GAME> before it.", "その前に <GAME> を置いてください。"}},
    // key-missing
    {{"The entry is never found.", "このエントリは見つかりません。"},
     {"Add <ROMCRC>CRC</ROMCRC>.", "<ROMCRC>CRC</ROMCRC> を加えてください。"}},
    // key-unclosed
    {{"The entry is never found: the key must be followed by </ROMCRC>.", "このエントリは見つかりません。キーの直後には </ROMCRC> が必要です。"},
     {"Close it with </ROMCRC>.", "</ROMCRC> で閉じてください。"}},
    // key-empty
    {{"The entry is never found.", "このエントリは見つかりません。"},
     {"Write the CRC.", "CRC を書いてください。"}},
    // key-space
    {{"The entry is never found: the key must be exactly the CRC.", "このエントリは見つかりません。キーは CRC そのものでなければなりません。"},
     {"Remove the white space.", "空白や改行を取り除いてください。"}},
    // key-not-hex
    {{"The entry is never found: no host asks for such a CRC.", "このエントリは見つかりません。そのような CRC をホストが問い合わせることはありません。"},
     {"Hexadecimal digits only.", "16 進数の数字だけで書いてください。"}},
    // key-too-long
    {{"The entry is never found: a CRC has at most 8 digits.", "このエントリは見つかりません。CRC は最大 8 桁です。"},
     {"Write the CRC's 8 digits.", "CRC の 8 桁を書いてください。"}},
    // key-second
    {{"This entry's data for both CRCs.", "どちらの CRC にもこのエントリのデータが表示されます。"},
     {"If it is another game, put <GAME> before it.", "別のゲームなら、その前に <GAME> を置いてください。"}},
    // crc-duplicate
    {{"Always the earlier entry that holds the CRC (letter case does not count), never this one.",
      "常にその CRC を持つ前のエントリが表示され（英字の大小は区別されません）、このエントリは表示されません。"},
     {"A CRC is the ROM's own: if both are the same game, delete the older entry; otherwise check which CRC is wrong.",
      "CRC は ROM 固有です。同じゲームなら古いエントリを消し、そうでなければどちらの CRC が誤りか確かめてください。"}},
    // crc-shadowed
    {{"The entry holding the 8-digit form, wherever it stands: a host asking for C0DE looks for 0000C0DE first.",
      "8 桁の形を持つエントリが、どこにあっても表示されます。C0DE を問い合わせるホストは先に 0000C0DE を探します。"},
     {"Write all 8 digits.", "8 桁すべてを書いてください。"}},
    // entry-in-comment
    {{"The entry still, as if there were no comment.", "コメントがないかのように、エントリはそのまま表示されます。"},
     {"Delete the entry to remove it.", "エントリを除くには、エントリそのものを消してください。"}},
    // element-missing
    {{"FieldNotFound for the column.", "その列は FieldNotFound になります。"},
     {"Add the element (empty if need be).", "要素を加えてください（必要なら空で）。"}},
    // element-unclosed
    {{"FieldNotFound for the column.", "その列は FieldNotFound になります。"},
     {"Close it with </NAME>.", "</NAME> で閉じてください。"}},
    // element-attributes
    {{"FieldNotFound: the plug-in reads only <NAME> exactly.", "FieldNotFound になります。プラグインは <NAME> と正確に書かれたものしか読みません。"},
     {"Remove the attributes.", "属性を取り除いてください。"}},
    // element-self-closing
    {{"FieldNotFound, not an empty cell.", "空のセルではなく FieldNotFound になります。"},
     {"Write <NAME></NAME>.", "<NAME></NAME> と書いてください。"}},
    // element-repeated
    {{"The first one only.", "最初のものだけが表示されます。"},
     {"Keep one.", "1 つだけ残してください。"}},
    // value-cdata
    {{"The text with its CDATA markers.", "CDATA の目印ごとテキストが表示されます。"},
     {"Write the text itself, & as &amp;, < as &lt;.", "テキストそのものを書き、& は &amp;、< は &lt; と書いてください。"}},
    // value-whitespace
    {{"The spaces, tabs and line breaks as part of the title, maker, genre or price.",
      "空白・タブ・改行がタイトル、メーカー、ジャンル、価格の一部として表示されます。"},
     {"Write the value on one line, right between the tags.", "値を 1 行で、タグのすぐ内側に書いてください。"}},
    // entity-unknown
    {{"The reference as written (also one of the five entities without its ;).", "参照が書かれたとおりに表示されます（5 つの実体参照で ; がないものも）。"},
     {"Write the character itself, or & as &amp;; add the ;.", "文字そのものを書くか、& を &amp; と書いてください。; を補ってください。"}},
    // entity-double
    {{"&amp; where & was meant.", "& のつもりのところに &amp; と表示されます。"},
     {"Escape once.", "エスケープは 1 回だけにしてください。"}},
    // price-not-numeric
    {{"The price as written; Quorvel_PriceNumeric gives no number.", "価格は書かれたとおりに表示され、Quorvel_PriceNumeric では数値になりません。"},
     {"ASCII digits and commas, no spaces.", "半角の数字とカンマで、空白なしに書いてください。"}},
    // date-form
    {{"A wrong sale date, or NoValue.", "誤った発売日か NoValue が表示されます。"},
     {"A 4-digit year with 年, optionally a month 1-12 with 月 and a day 1-31 with 日.",
      "4 桁の年に 年 を付け、必要なら 1～12 の月に 月、1～31 の日に 日 を付けて書いてください。"}},
    // date-impossible
    {{"The date as written.", "日付が書かれたとおりに表示されます。"},
     {"Write a day of the calendar.", "暦にある日付を書いてください。"}},
    // country-code
    {{"A wrong country (empty or a word reads as code 0, (E)) or NoValue (outside 0-25).",
      "誤った国（空や単語はコード 0 の (E) として読まれる）か、NoValue（0～25 の範囲外）が表示されます。"},
     {"A location code from 0 to 25.", "0～25 の国コードを書いてください。"}},
    // country-trailing
    {{"The code's country; the text after it is dropped.", "コードの国が表示され、後ろの文字は無視されます。"},
     {"Write the code alone.", "コードだけを書いてください。"}},
    // year-range
    {{"BadValue.", "BadValue になります。"},
     {"A year from 1850 to 2060.", "1850～2060 の年を書いてください。"}},
    // year-trailing
    {{"The year; the text after it is dropped.", "年が表示され、後ろの文字は無視されます。"},
     {"Write the year alone.", "年だけを書いてください。"}},
    // release-number-start
    {{"BadValue.", "BadValue になります。"},
     {"A number, or a text that starts with a letter or a digit.", "数値か、文字または数字で始まるテキストを書いてください。"}},
    // ignore-unknown
    {{"Nothing: it is a comment, and it silences nothing.", "何も表示されません（コメントです）。何も抑止しません。"},
     {"Name a code from the table of checks (quorvel-probe --help lists them).",
      "チェックの一覧にあるコードを書いてください（quorvel-probe --help に一覧があります）。"}},
    // key-no-opening
    {{"The CRC as written: the plug-in matches only >CRC</ROMCRC>, whatever opened it.",
      "CRC は書かれたとおりに見つかります。プラグインは開始タグによらず >CRC</ROMCRC> だけを照合します。"},
     {"Write <ROMCRC>.", "<ROMCRC> と書いてください。"}},
    // entry-nested
    {{"FieldNotFound for the elements of the entry that come after a <GAME> standing before its </GAME>.",
      "</GAME> より前にある <GAME> の後ろの要素は、そのエントリでは FieldNotFound になります。"},
     {"Close each entry before the next; take the <GAME> out of the comment.",
      "次のエントリの前に各エントリを閉じてください。コメント内の <GAME> は取り除いてください。"}},
    // element-misspelt
    {{"FieldNotFound for the column: the plug-in reads only the exact name.", "その列は FieldNotFound になります。プラグインは正確な名前しか読みません。"},
     {"Write the name the plug-in reads.", "プラグインが読む名前を書いてください。"}},
    // value-comment
    {{"The comment as part of the value: the plug-in does not skip comments.", "コメントが値の一部として表示されます。プラグインはコメントを読み飛ばしません。"},
     {"Move the comment out of the value.", "コメントを値の外に出してください。"}},
    // values-swapped
    {{"The date as the price and NoValue as the sale date.", "日付が価格として、発売日は NoValue と表示されます。"},
     {"IM2CRC is the price, IM1CRC the sale date.", "IM2CRC が価格、IM1CRC が発売日です。"}},
};
static_assert(sizeof(kExplanations) / sizeof(kExplanations[0]) == static_cast<size_t>(lint::Check::kCount));

}  // namespace

const CheckExplanation &ExplanationOf(lint::Check check) { return kExplanations[static_cast<size_t>(check)]; }

}  // namespace quorvel::probe::msg
