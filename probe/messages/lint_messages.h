// lint_messages.h - the list doctor's part of the catalog: every diagnostic, the summary
// and the explanation of each check, in English and Japanese.
//
// Placeholders: {0}... as each message's comment says. Element names, codes, markup and
// result-code names are never translated.
#pragma once

#include "messages/message.h"

namespace quorvel::probe::msg::lint {

// --- the list as a whole ---------------------------------------------------------------
inline constexpr Message kEmptyList{
    "the list is empty: the host finds no game in it; expected an XML game list of <GAME> entries",
    "リストが空です。ホストはゲームを1件も見つけられません。<GAME> エントリの並んだ XML のゲームリストが必要です"};
inline constexpr Message kUtf16{
    "the list is UTF-16: the host reads it only up to its first NUL byte and finds no game; save it "
    "as UTF-8 (with encoding=\"UTF-8\" in its declaration) or as code page 932",
    "リストが UTF-16 です。ホストは最初の NUL バイトまでしか読まず、ゲームを見つけられません。UTF-8"
    "（宣言に encoding=\"UTF-8\"）かコードページ 932（Shift_JIS）で保存してください"};
inline constexpr Message kNoEntries{
    "the list has no entry marker <GAME>: the host finds no game in it; each entry begins with <GAME>",
    "リストにエントリの目印 <GAME> がありません。ホストはゲームを見つけられません。各エントリは <GAME> で始めてください"};
// {0}: ", finding no <GAME> entry before it" or "", {1}: what it never reads (kNul...After)
inline constexpr Message kNulByte{
    "a NUL byte: the file holds binary data, and the host reads the list only up to here{0}{1}; a game list is text: remove the binary data",
    "NUL バイトがあります。ファイルにバイナリデータが含まれ、ホストはここまでしか読みません{0}{1}。ゲームリストはテキストです。バイナリデータを取り除いてください"};
inline constexpr Message kNulEntryAfter{" (the {0} entry after it is never read)", "（この後の {0} 件のエントリは読まれません）"};
inline constexpr Message kNulEntriesAfter{" (the {0} entries after it are never read)", "（この後の {0} 件のエントリは読まれません）"};
// A stream read only a little way past the NUL: a lower bound.
inline constexpr Message kNulEntriesAtLeast{" (at least {0} entries after it are never read)",
                                            "（この後の少なくとも {0} 件のエントリは読まれません）"};
inline constexpr Message kNulNothingAfter{" (no entry follows it)", "（この後にエントリはありません）"};
inline constexpr Message kNulNoEntry{", finding no <GAME> entry before it",
                                      "（その前に <GAME> エントリはありません）"};

// --- the encoding, judged once ---------------------------------------------------------
// {0}: why the plug-in converts (kBecause...), {1}: values not UTF-8, {2}: values in all
// with non-ASCII text, {3}: the fix
inline constexpr Message kReadAsUtf8ButNot{
    "the plug-in reads every value as UTF-8 ({0}), but the list is not UTF-8: {1} of its {2} values "
    "with non-ASCII text are in code page 932, and the host shows each of them garbled (\"?\" and "
    "stray characters); {3}",
    "プラグインはすべての値を UTF-8 として読みます（{0}）が、このリストは UTF-8 ではありません。"
    "ASCII 以外の文字を含む値 {2} 件のうち {1} 件がコードページ 932 で、ホストではどれも文字化け"
    "（「?」や別の文字）します。{3}"};
// {0}: the line
inline constexpr Message kBecauseDeclaration{"its declaration names UTF-8",
                                              "宣言が UTF-8 を指定しているため"};
inline constexpr Message kBecauseComment{
    "there is no \"?>\" before it, and the text \"UTF-8\" stands in a comment on line {0}; the "
    "plug-in reads no XML, so any \"UTF-8\" before the first \"?>\" counts",
    "最初の \"?>\" より前、{0} 行目のコメントに \"UTF-8\" という文字列があるためで、プラグインは XML "
    "を解釈せず、最初の \"?>\" より前の \"UTF-8\" はどこにあっても有効です"};
inline constexpr Message kBecauseValue{
    "the text \"UTF-8\" stands in a value on line {0}, before any \"?>\"; the plug-in takes any "
    "\"UTF-8\" before the first \"?>\" as the declaration",
    "最初の \"?>\" より前、{0} 行目の値に \"UTF-8\" という文字列があるためで、プラグインは最初の "
    "\"?>\" より前の \"UTF-8\" をすべて宣言とみなします"};
inline constexpr Message kBecauseElsewhere{
    "the text \"UTF-8\" stands on line {0}, before any \"?>\"",
    "最初の \"?>\" より前の {0} 行目に \"UTF-8\" という文字列があるため"};
inline constexpr Message kFixDeclaredUtf8{
    "save the list as UTF-8, or declare its real encoding: <?xml version=\"1.0\" encoding=\"Shift_JIS\"?>",
    "リストを UTF-8 で保存し直すか、実際の文字コードを宣言してください: <?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"};
inline constexpr Message kFixStrayUtf8Name{
    "remove the text \"UTF-8\" from line {0}, or begin the list with <?xml version=\"1.0\" "
    "encoding=\"Shift_JIS\"?> so that it comes after the first \"?>\"",
    "{0} 行目の \"UTF-8\" を消すか、リストの先頭に <?xml version=\"1.0\" encoding=\"Shift_JIS\"?> "
    "を置いて最初の \"?>\" より後ろにしてください"};
// {0}: why not (kNoDeclaration / kDeclaresOther), {1}: UTF-8 values, {2}: all non-ASCII values
// {3}: the fix (kFixAddDeclaration / kFixChangeDeclaration)
inline constexpr Message kUtf8ButNotRead{
    "the list is UTF-8, but the plug-in takes every value as code page 932 ({0}): the host shows "
    "{1} of its {2} values with non-ASCII text garbled and sale dates written with 年月日 as NoValue; "
    "{3}",
    "リストは UTF-8 ですが、プラグインはすべての値をコードページ 932 として読みます（{0}）。"
    "ASCII 以外の文字を含む値 {2} 件のうち {1} 件が文字化けし、年月日で書いた発売日は NoValue "
    "になります。{3}"};
inline constexpr Message kNoUtf8Name{"nothing names UTF-8 before the first \"?>\"",
                                     "最初の \"?>\" より前に UTF-8 の指定がないため"};
// {0}: the encoding the declaration names, as written
inline constexpr Message kDeclaresOther{"its declaration names encoding=\"{0}\"",
                                        "宣言が encoding=\"{0}\" を指定しているため"};
inline constexpr Message kDeclaresNone{"its declaration names no encoding",
                                       "宣言に encoding の指定がないため"};
inline constexpr Message kFixAddDeclaration{
    "begin the list with <?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "リストの先頭に <?xml version=\"1.0\" encoding=\"UTF-8\"?> を置いてください"};
// {0}: the declaration as written
inline constexpr Message kFixChangeDeclaration{
    "change the declaration {0} to <?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "宣言 {0} を <?xml version=\"1.0\" encoding=\"UTF-8\"?> に書き換えてください"};
// {0}: the bytes of a byte-order mark
inline constexpr Message kWithBom{" (the file even begins with a UTF-8 byte-order mark)",
                                  "（ファイル先頭には UTF-8 の BOM もあります）"};
// What the host shows, from a cell (lint/cell_view.h). {0}: a text, a number or a
// result code's name.
inline constexpr Message kShownText{"\"{0}\"", "「{0}」"};
inline constexpr Message kHostShows{"the host shows {0}", "ホストには{0}と表示されます"};
inline constexpr Message kHostShowsCode{"the host shows {0}", "ホストでは {0} になります"};
// In a list read in the wrong encoding as a whole, a value in the other encoding than the
// rest. {0}: element, {1}: quoted value, {2}: bytes, {3}: what the host shows once fixed
// (kHostShows...)
inline constexpr Message kStrayCp932InUtf8{
    "{0} {1} is code page 932 (bytes {2}), unlike the rest of the list: once the list is read as "
    "UTF-8, {3}; write it in UTF-8",
    "{0} {1} はコードページ 932（Shift_JIS）です（バイト列 {2}）。リストのほかの部分と文字コードが違い、"
    "リストが UTF-8 として読まれるようになると、{3}。UTF-8 で書いてください"};
inline constexpr Message kStrayUtf8InCp932{
    "{0} {1} is UTF-8, unlike the rest of the list: once the list is read as code page 932, {3}; "
    "write it in code page 932",
    "{0} {1} は UTF-8 です。リストのほかの部分と文字コードが違い、リストがコードページ 932（Shift_JIS）"
    "として読まれるようになると、{3}。コードページ 932 で書いてください"};
// {0}: element, {1}: quoted value, {2}: bytes, {3}: what the host shows (kHostShows...)
inline constexpr Message kStrayNotUtf8{
    "{0} {1} is not UTF-8 (bytes {2}), unlike the rest of the list: {3}; write it in UTF-8",
    "{0} {1} は UTF-8 ではありません（バイト列 {2}）。リストのほかの部分と文字コードが違い、"
    "{3}。UTF-8 で書いてください"};
inline constexpr Message kStrayCp932{
    "{0} {1} is code page 932 (bytes {2}), not UTF-8 like the rest of the list: {3}; write it in UTF-8",
    "{0} {1} はコードページ 932（Shift_JIS）です（バイト列 {2}）。リストのほかの部分と違って UTF-8 "
    "ではなく、{3}。UTF-8 で書いてください"};
inline constexpr Message kStrayUtf8{
    "{0} {1} is UTF-8, but the list is read as code page 932: {3}; write it in code page 932 like "
    "the rest of the list",
    "{0} {1} は UTF-8 ですが、リストはコードページ 932（Shift_JIS）として読まれます。{3}。"
    "リストのほかの部分と同じくコードページ 932 で書いてください"};
// An entry pasted from a list in the other encoding: its values named in one line.
// {0}: how many, {1}: their encoding, {2}: the values (kStrayItem, joined), {3}: the
// list's encoding
inline constexpr Message kStrayEntry{
    "{0} values of this entry are {1}, unlike the rest of the list: {2}; write the entry in {3}",
    "このエントリの {0} つの値が{1}で、リストのほかの部分と文字コードが違います: {2}。エントリを{3}で書き直してください"};
inline constexpr Message kStrayEntryOnceFixed{
    "{0} values of this entry are {1}, unlike the rest of the list: once the list is read as {3}, {2}; "
    "write the entry in {3}",
    "このエントリの {0} つの値が{1}で、リストのほかの部分と文字コードが違います。リストが{3}として読まれる"
    "ようになると: {2}。エントリを{3}で書き直してください"};
// A half list pasted from another file. {0}: its declaration, {1}: the entries after it
// in the other encoding, {2}: that encoding, {3}: the list's
inline constexpr Message kPastedList{
    "a second {0} in the middle of the list, as where half a list was pasted from "
    "another file: {1} entries after it hold values in {2}, unlike the rest of the list, and the host "
    "shows them garbled; write the pasted entries in {3} and delete this {0}",
    "リストの途中に2つ目の {0} があります。別のファイルからリストの一部を貼り付けたようです。"
    "この後の {1} 件のエントリの値が{2}で、リストのほかの部分と文字コードが違い、ホストでは文字化けします。"
    "貼り付けたエントリを{3}で書き直し、この {0} を削除してください"};
// {0}: element, {1}: quoted value, {2}: what the host shows (kHostShows...)
inline constexpr Message kStrayItem{"{0} {1} ({2})", "{0} {1}（{2}）"};
inline constexpr Message kUtf8Name{"UTF-8", " UTF-8 "};
inline constexpr Message kCp932Name{"code page 932", "コードページ 932（Shift_JIS）"};
// {0}: element, {1}: quoted value, {2}: the characters with their code points, {3}: what
// the host shows (kHostShows...)
inline constexpr Message kCp932Missing{
    "{0} {1} holds {2}, which code page 932 lacks: {3}; use another character",
    "{0} {1} にはコードページ 932 にない文字 {2} があります。{3}。別の文字に置き換えてください"};
// An invisible character, named ({0}: a name with its code point, kNoBreakSpace...).
inline constexpr Message kCp932MissingInvisible{
    "{0} {1} holds {2}, an invisible character code page 932 lacks: {3}; {4}",
    "{0} {1} の{2}があります。目に見えない文字で、コードページ 932 にありません。{3}。{4}"};
inline constexpr Message kDeleteIt{"delete it", "削除してください"};
inline constexpr Message kDeleteThem{"delete them", "削除してください"};
inline constexpr Message kWriteAnOrdinarySpace{"write an ordinary space (U+0020) instead, or delete it",
                                               "半角スペース（U+0020）に置き換えるか、削除してください"};
// {0}: a quoted character; {0}: a name (kNoBreakSpace...) with its code point
inline constexpr Message kVisibleCharacter{"\"{0}\"", "文字「{0}」"};
inline constexpr Message kCharacterAtStart{"a {0} at the start", "先頭に{0}"};
inline constexpr Message kCharacterAtEnd{"a {0} at the end", "末尾に{0}"};
inline constexpr Message kCharacterInside{"a {0}", "途中に{0}"};
// The same, as what an advice names: "remove the ... at the end", 「末尾の…を消して」.
inline constexpr Message kTheCharacterAtStart{"the {0} at the start", "先頭の{0}"};
inline constexpr Message kTheCharacterAtEnd{"the {0} at the end", "末尾の{0}"};
inline constexpr Message kTheCharacterInside{"the {0}", "途中の{0}"};
inline constexpr Message kNoBreakSpace{"no-break space", "ノーブレークスペース"};
inline constexpr Message kIdeographicSpace{"full-width space", "全角スペース"};
inline constexpr Message kZeroWidthSpace{"zero-width space", "ゼロ幅スペース"};
inline constexpr Message kByteOrderMarkChar{"byte-order mark", "BOM（バイト順マーク）"};
inline constexpr Message kZeroWidthNonJoiner{"zero-width non-joiner", "ゼロ幅非接合子"};
inline constexpr Message kZeroWidthJoiner{"zero-width joiner", "ゼロ幅接合子"};
inline constexpr Message kWordJoiner{"word joiner (zero width)", "ワードジョイナー（ゼロ幅）"};
inline constexpr Message kSoftHyphen{"soft hyphen", "ソフトハイフン"};
inline constexpr Message kNarrowNoBreakSpace{"narrow no-break space", "幅の狭いノーブレークスペース"};
inline constexpr Message kLineSeparator{"line separator", "行区切り文字"};
inline constexpr Message kParagraphSeparator{"paragraph separator", "段落区切り文字"};
inline constexpr Message kOtherWidthSpace{"space of a special width", "特殊な幅のスペース"};
inline constexpr Message kDirectionMark{"text direction mark", "文字の方向を変える制御文字"};
inline constexpr Message kArrowNote{" (the one after an arrow is the form code page 932 has)",
                                    "（矢印の右がコードページ 932 にある形です）"};
inline constexpr Message kCp932Approximated{
    "{0} {1} holds {2}, which code page 932 lacks, so a look-alike stands in: {3}; write the "
    "character after the arrow to have the list say what the host shows",
    "{0} {1} にはコードページ 932 にない文字 {2} があり、似た文字に置き換わります。{3}。"
    "リストを表示どおりにするには矢印の右の文字を書いてください"};

// A look-alike where a better form exists: {4}: the character to write, with its code point.
inline constexpr Message kCp932ApproximatedWrite{
    "{0} {1} holds {2}, which code page 932 lacks, so a look-alike stands in: {3}; write {4} instead",
    "{0} {1} にはコードページ 932 にない文字 {2} があり、似た文字に置き換わります。{3}。"
    "代わりに {4} を書いてください"};

// --- markers and keys -------------------------------------------------------------------
// {0}: the marker as written, {1}: the line of the entry it belongs to
inline constexpr Message kMarkerInexact{
    "entry marker {0} is not exactly <GAME>: the plug-in starts no entry here, so what follows "
    "belongs to the entry at line {1}, and the host shows that entry's data for CRC {2}; write <GAME> (no "
    "attributes, no spaces)",
    "エントリの目印 {0} が <GAME> と完全には一致しません。プラグインはここでエントリを始めないため、"
    "続く要素は {1} 行目のエントリに属し、ホストは CRC {2} で {1} 行目のエントリのデータを表示します。"
    "<GAME> と書いてください（属性や空白なし）"};
inline constexpr Message kMarkerInexactNoKey{
    "entry marker {0} is not exactly <GAME>: the plug-in starts no entry here, so what follows "
    "belongs to the entry at line {1}; write <GAME> (no attributes, no spaces)",
    "エントリの目印 {0} が <GAME> と完全には一致しません。プラグインはここでエントリを始めないため、"
    "続く要素は {1} 行目のエントリに属します。<GAME> と書いてください（属性や空白なし）"};
inline constexpr Message kMarkerInexactFirst{
    "entry marker {0} is not exactly <GAME>: the plug-in starts no entry here, so no entry holds "
    "what follows and every column shows FieldNotFound; write <GAME> (no attributes, no spaces)",
    "エントリの目印 {0} が <GAME> と完全には一致しません。プラグインはここでエントリを始めないため、"
    "続く CRC ではすべての列が FieldNotFound になります。<GAME> と書いてください（属性や空白なし）"};
// {0}: what every column shows (a result code)
inline constexpr Message kKeyBeforeMarker{
    "ROMCRC stands before the first entry marker <GAME>: the host finds this CRC but no entry, and "
    "every column shows {0}; put <GAME> before it",
    "ROMCRC が最初のエントリの目印 <GAME> より前にあります。ホストはこの CRC を見つけてもエントリが"
    "なく、すべての列が {0} になります。前に <GAME> を置いてください"};
inline constexpr Message kKeyMissing{
    "entry has no ROMCRC element: the host can never find it; expected <ROMCRC>CRC</ROMCRC> with "
    "the ROM's CRC in hexadecimal digits",
    "エントリに ROMCRC 要素がありません。ホストはこのエントリを見つけられません。"
    "<ROMCRC>CRC</ROMCRC> に ROM の CRC を16進数で書いてください"};
inline constexpr Message kKeyExpected{
    "; expected the CRC's hexadecimal digits alone, as in <ROMCRC>2D02A028</ROMCRC>",
    "。<ROMCRC>2D02A028</ROMCRC> のように CRC の16進数だけを書いてください"};
// {0}: quoted key
inline constexpr Message kKeyUnclosed{
    "ROMCRC {0} is not followed by </ROMCRC>: the host can never match this key",
    "ROMCRC {0} の直後に </ROMCRC> がありません。ホストはこのキーを見つけられません"};
inline constexpr Message kKeyEmpty{"ROMCRC is empty: the host can never match it",
                                   "ROMCRC が空です。ホストはこのキーを見つけられません"};
inline constexpr Message kKeySpace{
    "ROMCRC {0} has white space in it: the host never matches it, since the key must be exactly the CRC",
    "ROMCRC {0} に空白や改行が含まれます。キーは CRC そのものでなければならず、ホストは見つけられません"};
// {0}: quoted key, {1}: the character named, with where it stands
inline constexpr Message kKeySpaceNamed{
    "ROMCRC {0} holds {1}: the host never matches it, since the key must be exactly the CRC",
    "ROMCRC {0} の{1}があります。キーは CRC そのものでなければならず、ホストはこのエントリを見つけられません"};
// {0}: quoted key, {1}: the character
inline constexpr Message kKeyNotHex{
    "ROMCRC {0} holds \"{1}\", which is no hexadecimal digit: the host asks only for CRCs of "
    "hexadecimal digits, so it never finds this entry",
    "ROMCRC {0} に16進数でない文字「{1}」があります。ホストが尋ねる CRC は16進数だけなので、"
    "このエントリは見つかりません"};
// {1}: an invisible character, named, with its place (kCharacterAt...)
inline constexpr Message kKeyNotHexInvisible{
    "ROMCRC {0} holds {1}, which is no hexadecimal digit: the host asks only for CRCs of "
    "hexadecimal digits, so it never finds this entry",
    "ROMCRC {0} の{1}があります。16進数ではない文字で、ホストが尋ねる CRC は16進数だけなので、"
    "このエントリは見つかりません"};
// {0}: quoted key, {1}: digits
inline constexpr Message kKeyTooLong{
    "ROMCRC {0} has {1} digits: a CRC has at most 8, so no host ever asks for this one",
    "ROMCRC {0} は {1} 桁です。CRC は最大8桁なので、ホストがこの CRC を尋ねることはありません"};
// {0}: quoted text before the key's '>'
inline constexpr Message kKeyNoOpening{
    "this </ROMCRC> closes no <ROMCRC> (the key is opened by {0}): the host finds the CRC all the "
    "same, since it matches only \">CRC</ROMCRC>\"; write <ROMCRC>",
    "この </ROMCRC> に対応する <ROMCRC> がありません（キーの前は {0}）。ホストは \">CRC</ROMCRC>\" "
    "だけを照合するため、この CRC はそれでも見つかります。<ROMCRC> と書いてください"};
// {0}: the entry's line
inline constexpr Message kKeySecond{
    "a second ROMCRC in the entry at line {0}: the host shows that entry's data for both CRCs; if "
    "this is another game, put <GAME> before it",
    "{0} 行目のエントリに2つ目の ROMCRC があります。ホストはどちらの CRC でもそのエントリのデータを"
    "表示します。別のゲームなら前に <GAME> を置いてください"};
// {0}: CRC, {1}: line of the first holder, {2}: kInComment or ""
inline constexpr Message kCrcDuplicate{
    "CRC {0} is already held by an earlier entry, its ROMCRC at line {1}{2}: the host always shows "
    "that entry for it, never this one; a CRC is the ROM's own: if both are the same game, delete the "
    "older entry, otherwise check which CRC is wrong",
    "CRC {0} は前のエントリ（{1} 行目の ROMCRC）がすでに使っています{2}。ホストはこの CRC で常に"
    "そちらを表示し、このエントリは表示されません。CRC は ROM で決まる値です。同じゲームなら古いエントリを"
    "削除し、違うゲームならどちらの CRC が誤りか確かめてください"};
inline constexpr Message kInComment{
    ", which stands inside a comment <!-- --> (the plug-in does not skip comments)",
    "（そのエントリはコメント <!-- --> の中にありますが、プラグインはコメントを読み飛ばしません）"};
// {0}: CRC, {1}: the padded CRC, {2}: its line, {3}: kInComment or ""
inline constexpr Message kCrcShadowed{
    "CRC {0} is hidden by {1} at line {2}{3}: a host asking for {0} looks for its 8-digit form "
    "first and finds that entry wherever it stands, never this one; write the CRC with all 8 digits",
    "CRC {0} は {2} 行目の {1} に隠されています{3}。ホストは {0} を尋ねるとき8桁の形を先に探すため、"
    "どこにあってもそちらが見つかり、このエントリは表示されません。CRC は8桁で書いてください"};
inline constexpr Message kEntryInComment{
    "this entry stands inside a comment <!-- -->, but the plug-in does not skip comments: the host "
    "still shows it for its CRC; delete the entry to remove it",
    "このエントリはコメント <!-- --> の中にありますが、プラグインはコメントを読み飛ばしません。"
    "ホストはこの CRC で今もこのエントリを表示します。消すならエントリごと削除してください"};

// A "<!--" that no "-->" closes. {0}: the entries after it
inline constexpr Message kCommentUnclosed{
    "this comment <!-- is never closed, and the plug-in does not skip comments: the host still finds "
    "the {0} entries after it; delete the entries it was to hide, and close the comment with --> or delete it",
    "このコメント <!-- は閉じられていません。プラグインはコメントを読み飛ばさないため、この後の {0} 件の"
    "エントリはホストで今も見つかります。隠すつもりだったエントリを削除し、コメントは --> で閉じるか削除してください"};
inline constexpr Message kCommentUnclosedEntry{
    "this comment <!-- is never closed, and the plug-in does not skip comments: the host still finds "
    "the {0} entry after it; delete the entry it was to hide, and close the comment with --> or delete it",
    "このコメント <!-- は閉じられていません。プラグインはコメントを読み飛ばさないため、この後の {0} 件の"
    "エントリはホストで今も見つかります。隠すつもりだったエントリを削除し、コメントは --> で閉じるか削除してください"};
inline constexpr Message kCommentUnclosedNoEntry{
    "this comment <!-- is never closed; close it with --> or delete it",
    "このコメント <!-- は閉じられていません。--> で閉じるか削除してください"};

// --- elements ---------------------------------------------------------------------------
// {0}: the element names, {1}: the host's columns, {2}: what they show (a result code)
inline constexpr Message kElementsMissing{
    "entry has no {0}: the host shows {2} for its {1}; an entry has all eight of TITLE "
    "PUBLISHER SOURCEROM IM2CRC IM1CRC LOCATION RELEASENUMBER SAVETYPE",
    "エントリに {0} がありません。ホストの{1}は {2} になります。エントリには TITLE "
    "PUBLISHER SOURCEROM IM2CRC IM1CRC LOCATION RELEASENUMBER SAVETYPE の8つすべてが必要です"};
// {0}: name, {1}: column, {2}: what it shows (a result code)
inline constexpr Message kElementUnclosed{
    "{0} is not closed by </{0}> before the entry ends: the {1} shows {2}; close it",
    "{0} がエントリの終わりまでに </{0}> で閉じられていません。{1}は {2} になります。閉じてください"};
inline constexpr Message kElementAttributes{
    "<{0}> carries attributes: the plug-in reads only <{0}> exactly, so the {1} shows {2}; remove them",
    "<{0}> に属性があります。プラグインは <{0}> ちょうどの形しか読まないため、{1}は {2} になります。属性を外してください"};
// {0}: name, {1}: column, {2}: what it shows, {3}: the tag as written
inline constexpr Message kElementSpaced{
    "{3} has white space after its name: the plug-in reads only <{0}> exactly, so the {1} shows {2}; write <{0}>",
    "{3} はタグ名の後に空白があります。プラグインは <{0}> ちょうどの形しか読まないため、{1}は {2} になります。"
    "<{0}> と書いてください"};
inline constexpr Message kElementSelfClosing{
    "{3} is a self-closing element, which the plug-in does not read: the {1} shows {2}, "
    "not an empty cell; write <{0}></{0}>",
    "{3} は空要素タグで、プラグインは読みません。{1}は空欄ではなく {2} になります。"
    "<{0}></{0}> と書いてください"};
// {0}: as written, {1}: the name the plug-in reads, {2}: column, {3}: what it shows
inline constexpr Message kElementMisspelt{
    "<{0}> is not <{1}>: the plug-in reads only <{1}>, so the {2} shows {3}; write <{1}>",
    "<{0}> は <{1}> ではありません。プラグインは <{1}> しか読まないため、{2}は {3} になります。"
    "<{1}> と書いてください"};
// {1}: the entry's line, {2}: the element names, {3}: their columns, {4}: what they show
inline constexpr Message kEntryNested{
    "this <GAME> stands inside the entry at line {1}, before its </GAME>: the plug-in ends that entry "
    "here, so its {2} after this line are not its own and the host shows {4} for its {3}; close the "
    "entry with </GAME> before the next <GAME>",
    "この <GAME> は {1} 行目のエントリの </GAME> より前にあります。プラグインはここでそのエントリを"
    "終えるため、この行より後の {2} はそのエントリのものにならず、{3}は {4} になります。次の <GAME> "
    "の前で </GAME> で閉じてください"};
inline constexpr Message kEntryNestedComment{
    "this <GAME> stands inside a comment <!-- -->, but the plug-in does not skip comments: it ends the "
    "entry at line {1} here, so its {2} after this line are not its own and the host shows {4} for its "
    "{3}; remove the <GAME> from the comment",
    "この <GAME> はコメント <!-- --> の中にありますが、プラグインはコメントを読み飛ばしません。{1} 行目"
    "のエントリはここで終わり、この行より後の {2} はそのエントリのものにならず、{3}は {4} になります。"
    "コメントから <GAME> を消してください"};
// {0}: name, {1}: line of the first
inline constexpr Message kElementRepeated{
    "a second {0} in this entry is never shown: the host shows the one at line {1}; keep one",
    "このエントリの2つ目の {0} は表示されません。ホストは {1} 行目のものを表示します。1つにしてください"};

// --- values ----------------------------------------------------------------------------
// {0}: element, {1}: quoted value, {2}: what the host shows (kHostShows...)
inline constexpr Message kCdata{
    "{0} {1} holds a CDATA section, which the plug-in does not read, so its markers stay: {2}; "
    "write the text itself, with & as &amp; and < as &lt;",
    "{0} {1} に CDATA セクションがあります。プラグインは CDATA を解釈しないため目印も残り、{2}。"
    "中身をそのまま書き、& は &amp;、< は &lt; にしてください"};
// {0}: element, {1}: quoted value, {2}: column
inline constexpr Message kWhitespace{
    "{0} {1} has white space or line breaks around or inside it, and the host shows them as "
    "part of the {2}; write the value on one line, right between the tags",
    "{0} {1} の前後や途中に空白・改行があり、ホストは{2}の一部としてそのまま表示します。"
    "値はタグのすぐ内側に1行で書いてください"};
// {0}: element, {1}: quoted value, {2}: what stands there, {3}: what the host shows
inline constexpr Message kEntityUnknown{
    "{0} {1}: \"{2}\" is none of the entities the plug-in decodes (&amp; &lt; &gt; &quot; &apos;), "
    "so it stays as written: {3}; write the character itself, or, where the text is meant as written, & as &amp;",
    "{0} {1}: 「{2}」はプラグインが解釈する実体参照（&amp; &lt; &gt; &quot; &apos;）ではないため、"
    "書いたとおりに残ります。{3}。文字そのものを書いてください（書いたとおりに表示したいなら & を &amp; に）"};
// A numeric character reference, or an HTML entity whose character is known. {4}: the
// character it stands for (kVisibleCharacter or a name)
inline constexpr Message kCharReference{
    "{0} {1}: \"{2}\" is a character reference, which the plug-in does not decode (it decodes only "
    "&amp; &lt; &gt; &quot; &apos;), so it stays as written: {3}; write {4} itself",
    "{0} {1}: 「{2}」は文字参照で、プラグインは解釈しません（解釈するのは &amp; &lt; &gt; &quot; &apos; "
    "の5つだけ）。書いたとおりに残ります。{3}。{4}そのものを書いてください"};
inline constexpr Message kHtmlEntity{
    "{0} {1}: \"{2}\" is an HTML entity, which the plug-in does not decode (it decodes only "
    "&amp; &lt; &gt; &quot; &apos;), so it stays as written: {3}; write {4} itself",
    "{0} {1}: 「{2}」は HTML の実体参照で、プラグインは解釈しません（解釈するのは &amp; &lt; &gt; "
    "&quot; &apos; の5つだけ）。書いたとおりに残ります。{3}。{4}そのものを書いてください"};
// {0}: element, {1}: quoted value, {2}: as written, {3}: what the host shows, {4}: meant
inline constexpr Message kEntityUnterminated{
    "{0} {1}: \"{2}\" lacks its \";\", so the plug-in does not decode it: {3}; write {4}",
    "{0} {1}: 「{2}」には「;」がないため、プラグインは解釈しません。{3}。{4} と書いてください"};
// {0}: element, {1}: quoted value, {2}: what the host shows
inline constexpr Message kValueComment{
    "{0} {1} holds a comment <!-- -->, which the plug-in does not skip: {2}; move the comment out of the value",
    "{0} {1} の中にコメント <!-- --> があります。プラグインはコメントを読み飛ばさないため、{2}。"
    "コメントは値の外に出してください"};
// {0}: the price as written, {1}: what the price column shows, {2}: the date as written,
// {3}: what the sale-date column shows
inline constexpr Message kValuesSwapped{
    "IM2CRC holds a sale date, {0}, and IM1CRC a price, {2}: the host shows the price {1} and the "
    "sale date {3}; IM2CRC is the price and IM1CRC the sale date, swap them",
    "IM2CRC に発売日 {0}、IM1CRC に価格 {2} が入っています。ホストの価格は{1}、発売日は {3} に"
    "なります。IM2CRC が価格、IM1CRC が発売日です。入れ替えてください"};
// {0}: element, {1}: quoted value, {2}: what the numeric plug-in gives (a quoted cell)
inline constexpr Message kPriceSpaced{
    "{0} {1} is written as a number with white space in it: Quorvel_PriceNumeric gives {2}, space "
    "included; write it without spaces, as in 1,980円",
    "{0} {1} は数値の形ですが空白を含みます。Quorvel_PriceNumeric では空白ごと{2}となります。1,980円 の"
    "ように空白なしで書いてください"};
// {0}: element, {1}: quoted value, {2}: as written, {3}: what the host shows
inline constexpr Message kEntityDouble{
    "{0} {1}: \"{2}\" is escaped twice: {3}; write it once",
    "{0} {1}: 「{2}」は二重にエスケープされています。{3}。エスケープは1回にしてください"};
// {0}: element, {1}: quoted value, {2}: what the numeric plug-in gives (a quoted cell)
inline constexpr Message kPriceNotNumeric{
    "{0} {1} is written as a number, but with full-width digits or separators: Quorvel_PriceNumeric "
    "gives {2}, not a number; write it with ASCII digits, as in 1,980円",
    "{0} {1} は数値の形ですが全角の数字や区切りを含みます。Quorvel_PriceNumeric では{2}となり"
    "数値になりません。1,980円 のように半角で書いてください"};
// {0}: element, {1}: quoted value, {2}: what is shown (kShowsDate / kShowsNoDate)
inline constexpr Message kDateForm{
    "{0} {1} {2}; expected a 4-digit year with 年, optionally a month 1-12 with 月 and a day 1-31 "
    "with 日 (2005年3月5日)",
    "{0} {1} は{2}。2005年3月5日 のように、西暦4桁に「年」、月（1～12）に「月」、日に「日」を付けて"
    "書いてください（月・日は省略可）"};
// A sale date whose meaning is plain: {0}: element, {1}: quoted value, {2}: what is shown
// (kShowsDate / kShowsNoDate), {3}: the date as the plug-in reads it (kShownText), {4}:
// what to do differently (kDateHints) or ""
inline constexpr Message kDateFormSuggest{"{0} {1} {2}; write it as {3}{4}",
                                          "{0} {1} は{2}。{3}と書いてください{4}"};
inline constexpr Message kDateHints{" ({0})", "（{0}）"};
inline constexpr Message kHintEra{"the year in the Western calendar", "和暦は西暦で"};
inline constexpr Message kHintDigits{"ASCII digits", "数字は半角で"};
// {0}: the character (kCharacterAt...)
inline constexpr Message kHintSpace{"remove {0}", "{0}を消して"};  // {0}: kTheCharacterAt...
inline constexpr Message kHintWeekday{"no weekday", "曜日は不要です"};
// {0}: what the host shows (a cell)
inline constexpr Message kShowsDate{"shows as the sale date {0}", "発売日として{0}と表示されます"};
inline constexpr Message kShowsNoDate{"gives no sale date: the host shows {0}", "発売日にならず、{0} になります"};
// {0}: element, {1}: quoted value, {2}: what the host shows
inline constexpr Message kDateImpossible{
    "{0} {1} is no date of the calendar; the host shows it as {2}",
    "{0} {1} は暦にない日付です。ホストには{2}と表示されます"};
// {0}: element, {1}: quoted value, {2}: shown, {3}: meant
inline constexpr Message kDateShownWrong{
    "{0} {1} shows as the sale date {2}, not \"{3}\"; remove the white space before it",
    "{0} {1} は発売日「{3}」ではなく{2}と表示されます。前の空白を消してください"};
// {0}: element, {1}: quoted value, {2}: code, {3}: what is shown (kShowsCountry / kShowsNoCountry)
inline constexpr Message kCountryEmpty{
    "{0} is empty: the host reads code 0 and {3}; expected a location code from 0 to 25",
    "{0} が空です。ホストはコード 0 として読み、{3}。0～25 の地域コードを書いてください"};
inline constexpr Message kCountryNotNumber{
    "{0} {1} is not a number: the host reads code 0 and {3}; expected a location code from 0 to 25",
    "{0} {1} は数値ではありません。ホストはコード 0 として読み、{3}。0～25 の地域コードを書いてください"};
// {2}: the code as it should be written
inline constexpr Message kCountryFullWidth{
    "{0} {1} is written in full-width digits, which the host does not read as a number: it reads code 0 "
    "and {3}; write it in ASCII digits, as {2}",
    "{0} {1} は全角数字で書かれていて、ホストは数値として読まず、コード 0 として読み、{3}。半角で {2} と"
    "書いてください"};
inline constexpr Message kCountryOutside{
    "{0} {1} is code {2}, outside the table: {3}; expected a location code from 0 to 25",
    "{0} {1} はコード {2} で、表の範囲外です。{3}。0～25 の地域コードを書いてください"};
inline constexpr Message kShowsCountry{"shows the country {0}", "国は {0} と表示されます"};
inline constexpr Message kShowsNoCountry{"shows no country ({0})", "国は表示されません（{0}）"};
// {0}: element, {1}: quoted value, {2}: the number, {3}: what is shown, {4}: the dropped text
inline constexpr Message kCountryTrailing{
    "{0} {1} is read as code {2}, shown as {3}; the host drops \"{4}\"; write the code alone",
    "{0} {1} はコード {2}（{3}）として読まれ、「{4}」は無視されます。コードだけを書いてください"};
// {3}: what the host shows (kHostShows...)
inline constexpr Message kYearNotNumber{
    "{0} {1} is not a number: {3}; expected a year from 1850 to 2060",
    "{0} {1} は数値ではありません。{3}。1850～2060 の年を書いてください"};
inline constexpr Message kYearOutside{
    "{0} {1} is read as {2}, outside 1850-2060: {3}; expected a year from 1850 to 2060",
    "{0} {1} は {2} と読まれ、1850～2060 の範囲外です。{3}。1850～2060 の年を書いてください"};
inline constexpr Message kYearTrailing{
    "{0} {1} is read as {2}; the host drops \"{4}\"; write the year alone",
    "{0} {1} は {2} と読まれ、「{4}」は無視されます。年だけを書いてください"};
// {0}: element, {1}: quoted value, {2}: the first character, {3}: what the host shows
// (kHostShows...)
inline constexpr Message kReleaseNumberStart{
    "{0} {1} starts with \"{2}\", neither an ASCII letter nor an ASCII digit: {3}; expected a number "
    "(0123) or a text that starts with an ASCII letter or digit; where there is no number, leave the "
    "element empty: <RELEASENUMBER></RELEASENUMBER>",
    "{0} {1} は英字・半角数字ではない「{2}」で始まります。{3}。数値（0123）か、"
    "英字・半角数字で始まるテキストを書いてください。番号がないときは空の要素 "
    "<RELEASENUMBER></RELEASENUMBER> にしてください"};
// {0}: element, {1}: quoted value, {2}: the value as it should be written, {3}: what the
// host shows (kHostShows...)
inline constexpr Message kReleaseNumberFullWidth{
    "{0} {1} is written in full-width digits, which are not read as a number: {3}; write it in "
    "ASCII digits, as {2}",
    "{0} {1} は全角数字で書かれていて、数値として読まれません。{3}。半角で {2} と書いてください"};
inline constexpr Message kReleaseNumberSpace{
    "{0} {1} starts with white space: {3}; write it without, as {2}",
    "{0} {1} は先頭に空白があるため、{3}。空白を消して {2} と書いてください"};
// {0}: the code as written
inline constexpr Message kIgnoreUnknown{
    "lint-ignore names \"{0}\", which is no check's code, so it silences nothing (quorvel-probe --help lists the codes)",
    "lint-ignore の「{0}」はどのチェックのコードでもないため、何も抑止しません（コード一覧は quorvel-probe --help）"};
// {0}: how many more
// {0}: the CRC a correction would make, {1}: line of the entry that holds it
inline constexpr Message kKeyFixHeld{
    " (not corrected by --fix: {0} is the CRC of the entry at line {1}, which would then be hidden or hide this one)",
    "（--fix では修正しません。{0} は {1} 行目のエントリの CRC で、直すとどちらかが隠れます）"};

// After a diagnostic --fix corrects (it carries a fix-it).
inline constexpr Message kFixable{" (fixable)", "（--fix で修正可）"};

inline constexpr Message kAndMore{" (and {0} more like it in this entry, not shown)",
                                  "（このエントリには同様のものがほかに {0} 件あります。表示は省略）"};

// --- the summary on standard error -------------------------------------------------------
// {0}: list, {1}: entries
inline constexpr Message kSummaryClean{"{0}: no problems found in {1}\n",
                                       "{0}: 問題は見つかりませんでした（{1}）\n"};
// {0}: list, {1}: errors (kErrors), {2}: warnings (kWarnings), {3}: entries (kEntries), {4}: ignored
inline constexpr Message kSummary{"{0}: {1}, {2} in {3}{4}\n", "{0}: {1}、{2}（{3}）{4}\n"};
inline constexpr Message kOneError{"{0} error", "エラー {0} 件"};
inline constexpr Message kErrors{"{0} errors", "エラー {0} 件"};
inline constexpr Message kOneWarning{"{0} warning", "警告 {0} 件"};
inline constexpr Message kWarnings{"{0} warnings", "警告 {0} 件"};
inline constexpr Message kOneEntry{"{0} entry", "エントリ {0} 件"};
inline constexpr Message kEntries{"{0} entries", "エントリ {0} 件"};
inline constexpr Message kSummaryIgnored{" ({0} left out by --ignore or lint-ignore)",
                                         "（--ignore または lint-ignore で除外 {0} 件）"};
inline constexpr Message kUnknownCode{
    "quorvel-probe: --ignore {0}: no check has this code (quorvel-probe --help lists them)\n",
    "quorvel-probe: --ignore {0}: このコードのチェックはありません（quorvel-probe --help に一覧があります）\n"};
// {0}: the folder, {1}: why
inline constexpr Message kSpoolError{
    "quorvel-probe: the list comes from a pipe and is kept in a temporary file in {0} for its "
    "second reading, which failed: {1}; make room there, or set TMPDIR to another folder\n",
    "quorvel-probe: パイプから読んだリストは2回目の読み込みのため {0} の一時ファイルに保存しますが、"
    "失敗しました: {1}。空きを作るか、TMPDIR に別のフォルダーを指定してください\n"};
inline constexpr Message kSystemTempFolder{"the system's temporary folder", "システムの一時フォルダー"};
inline constexpr Message kReadError{"quorvel-probe: {0}\n", "quorvel-probe: {0}\n"};
// What the list's reading met ({0}: the system's reason, in the user's language).
inline constexpr Message kCannotMakeTemporary{"cannot make a temporary file: {0}", "一時ファイルを作れません: {0}"};
inline constexpr Message kCannotWriteTemporary{"cannot write the temporary file: {0}", "一時ファイルに書き込めません: {0}"};
inline constexpr Message kCannotReadAgain{"cannot read the list again: {0}", "リストを読み直せません: {0}"};

// --- --help: the checks ------------------------------------------------------------------
inline constexpr Message kChecksHeading{
    "The checks of --lint: their codes (for --ignore and <!-- lint-ignore: CODE --> inside\n"
    "an entry), their severity and what they name. An error: the host shows something\n"
    "other than the list means (another entry's data, garbled text, a result code,\n"
    "nothing). A warning: it shows the list as written, though probably not as meant.\n",
    "--lint の検査: コード（--ignore と、エントリ内の <!-- lint-ignore: CODE --> に指定）、\n"
    "重大度、内容。error はリストの意図と違うもの（別のエントリのデータ、文字化け、\n"
    "結果コード、何も出ない） をホストが表示すること、warning は書いたとおりに表示\n"
    "されるが意図とは違いそうなことを表します。\n"};

}  // namespace quorvel::probe::msg::lint

namespace quorvel::probe::msg::lint {
// The host's columns, in the order of the eight elements (TITLE ... SAVETYPE).
inline constexpr Message kColumnNames[] = {
    {"title", "タイトル"},   {"maker", "メーカー"}, {"genre", "ジャンル"}, {"price", "価格"},
    {"sale date", "発売日"}, {"country", "国"},     {"image number", "画像番号"}, {"year", "年"}};
inline constexpr Message kListSeparator{", ", "、"};
}  // namespace quorvel::probe::msg::lint
