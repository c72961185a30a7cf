// report_messages.h - what the HTML report says, and what --report says on the console,
// in English and Japanese. Codes, column names and result names stay as the other
// outputs print them.
#pragma once

#include "messages/message.h"

namespace quorvel::probe::msg::report {

inline constexpr Message kTitle{"Quorvel list report", "Quorvel リストレポート"};
inline constexpr Message kList{"List", "リスト"};
inline constexpr Message kSize{"Size", "サイズ"};
inline constexpr Message kBytes{"{0} bytes", "{0} バイト"};
inline constexpr Message kEntries{"Entries", "エントリ"};
inline constexpr Message kErrors{"Errors", "エラー"};
inline constexpr Message kWarnings{"Warnings", "警告"};
inline constexpr Message kEncoding{"Encoding", "文字コード"};
inline constexpr Message kPlugin{"Plug-in", "プラグイン"};
inline constexpr Message kWritten{"Written", "作成日時"};
inline constexpr Message kVersion{"version {0}", "バージョン {0}"};

// The encoding verdict: how the plug-in reads the values, and what they are.
inline constexpr Message kReadAsUtf8{"the plug-in reads the values as UTF-8: {0}",
                                     "プラグインは値を UTF-8 として読みます（{0}）"};
inline constexpr Message kReadAsCp932{"the plug-in reads the values as code page 932 (no \"UTF-8\" before the first \"?>\")",
                                      "プラグインは値をコードページ 932 として読みます（最初の \"?>\" より前に \"UTF-8\" がないため）"};
inline constexpr Message kValuesUtf8{"the values are written in UTF-8", "値は UTF-8 で書かれています"};
inline constexpr Message kValuesCp932{"the values are written in code page 932", "値はコードページ 932 で書かれています"};
inline constexpr Message kValuesAscii{"every value is ASCII, the same in either reading",
                                      "値はすべて ASCII で、どちらで読んでも同じです"};
inline constexpr Message kEncodingDisagrees{"these disagree: see the encoding diagnostic",
                                            "両者が食い違っています。文字コードの診断を見てください"};

inline constexpr Message kByCode{"Diagnostics by code", "コード別の診断"};
inline constexpr Message kCode{"Code", "コード"};
inline constexpr Message kSeverity{"Severity", "重大度"};
inline constexpr Message kCount{"Count", "件数"};
inline constexpr Message kError{"error", "エラー"};
inline constexpr Message kWarning{"warning", "警告"};

// {0}: the number of corrections
inline constexpr Message kSaveFixed{"Save the corrected list ({0} corrections)", "修正したリストを保存（{0} 件の修正）"};
inline constexpr Message kSaveUnchanged{"Save the list (nothing to correct: the same bytes)",
                                        "リストを保存（修正なし、同じバイト列）"};
// {0}: the size limit in MB
inline constexpr Message kFixedTooLarge{
    "The corrected list is larger than {0} MB and is not held in this page; write it with: "
    "quorvel-probe --fix LIST --output FIXED",
    "修正したリストは {0} MB を超えるため、このページには入っていません。次のコマンドで書き出してください: "
    "quorvel-probe --fix LIST --output FIXED"};

inline constexpr Message kProblems{"Entries with diagnostics", "診断のあるエントリ"};
inline constexpr Message kNoProblems{"No diagnostics: the list doctor finds nothing to say.",
                                     "診断はありません。リストに問題は見つかりませんでした。"};
inline constexpr Message kWholeList{"The list as a whole", "リスト全体"};
inline constexpr Message kBeforeFirstEntry{"Before the first entry", "最初のエントリの前"};
// {0}: the CRC, {1}: the line
inline constexpr Message kEntryAt{"Entry {0}, line {1}", "エントリ {0}（{1} 行目）"};
inline constexpr Message kLine{"line {0}", "{0} 行目"};
inline constexpr Message kToTable{"its row in the table", "表の行へ"};
inline constexpr Message kToEntry{"to the diagnostics", "診断へ"};
inline constexpr Message kSource{"The lines of the entry", "エントリの行"};
inline constexpr Message kHostShows{"What the host shows", "ホストの表示"};
inline constexpr Message kNoKey{"No key in this entry: the host never asks for it.",
                                "このエントリにはキーがないため、ホストは問い合わせません。"};
inline constexpr Message kChange{"What --fix changes", "--fix による変更"};
inline constexpr Message kFixIt{"The correction", "修正内容"};
inline constexpr Message kBefore{"Before", "変更前"};
inline constexpr Message kAfter{"After", "変更後"};
inline constexpr Message kChangesNotShown{"More changes than this page shows; quorvel-probe --fix shows them all.",
                                          "このページに載せきれない変更があります。quorvel-probe --fix ですべて確認できます。"};
// {0}: diagnostics left out, {1}: the most shown
inline constexpr Message kDiagnosticsLeftOut{
    "{0} more diagnostics are not shown here (the page shows the first {1}); quorvel-probe --lint lists them all.",
    "ほかに {0} 件の診断があります（このページには最初の {1} 件を載せています）。quorvel-probe --lint ですべて確認できます。"};

inline constexpr Message kTable{"Every entry as the host shows it", "ホストが表示する全エントリ"};
inline constexpr Message kSearch{"Search (CRC, title, maker)", "検索（CRC・タイトル・メーカー）"};
inline constexpr Message kShow{"Show", "表示"};
inline constexpr Message kAllEntries{"every entry", "すべてのエントリ"};
inline constexpr Message kWithErrors{"entries with errors", "エラーのあるエントリ"};
inline constexpr Message kWithWarnings{"entries with warnings", "警告のあるエントリ"};
inline constexpr Message kClean{"clean entries", "問題のないエントリ"};
// {0}: a code
inline constexpr Message kWithCode{"entries with {0}", "{0} のあるエントリ"};
// For the page's script: {0} rows shown of {1}.
inline constexpr Message kRowsShown{"{0} of {1} entries shown", "{1} 件中 {0} 件を表示"};
inline constexpr Message kSortHint{"Click a column's name to sort by it.", "列名をクリックすると並べ替えます。"};
// {0}: the entries, {1}: the rows shown, {2}: the rows left out, {3}: the row limit
inline constexpr Message kRowsLimited{
    "The list has {0} entries, more than the {3} this table shows in full: it shows the {1} with diagnostics, and leaves out the other {2}.",
    "リストには {0} 件のエントリがあり、この表がすべて載せる上限 {3} 件を超えています。診断のある {1} 件を載せ、残りの {2} 件は省いています。"};

inline constexpr Message kCodes{"The codes", "コードの説明"};
inline constexpr Message kCodesIntro{"As in the README's table of the list doctor's checks.",
                                     "README の「リストの診断」の表と同じ内容です。"};

// Console messages.
inline constexpr Message kNeedsOutput{"--report needs --output REPORT.html, or - for standard output",
                                      "--report には --output REPORT.html（標準出力なら -）が必要です"};
inline constexpr Message kTakesNo{"--report takes no {0}", "--report では {0} は使えません"};
// {0}: the report's path, {1}: why
inline constexpr Message kCannotWrite{"quorvel-probe: cannot write the report {0}: {1}\n",
                                      "quorvel-probe: レポート {0} を書き込めません: {1}\n"};
// {0}: the list, {1}: the report
inline constexpr Message kWrittenTo{"{0}: report written to {1}\n", "{0}: レポートを {1} に書き込みました\n"};
// {0}: the report, {1}: the system's reason
inline constexpr Message kNoBrowser{
    "quorvel-probe: no browser could open {0} ({1}); open the file yourself\n",
    "quorvel-probe: ブラウザで {0} を開けませんでした（{1}）。ファイルを直接開いてください\n"};
inline constexpr Message kOpening{"Opening it in your browser; this window closes by itself.\n",
                                  "ブラウザで開きます。このウィンドウは自動で閉じます。\n"};

}  // namespace quorvel::probe::msg::report
