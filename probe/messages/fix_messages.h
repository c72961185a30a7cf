// fix_messages.h - what --fix says: its refusals and its summary, in English and Japanese.
//
// What it leaves to the maintainer is said in the list doctor's own words
// (lint_messages.h), as --lint says it.
#pragma once

#include "messages/message.h"

namespace quorvel::probe::msg::fix {

inline constexpr Message kNeedsOutput{
    "--fix needs --output FIXED: the file to write the corrected list to (never the list "
    "itself), or - for standard output",
    "--fix には --output FIXED が必要です。修正したリストを書き込むファイル（リスト自体は不可）、"
    "または標準出力なら - を指定してください"};
inline constexpr Message kOutputGoesWithFix{"--output goes with --fix or --report",
                                            "--output は --fix か --report と一緒に使います"};
inline constexpr Message kTakesNo{
    "--fix reads the list alone and takes no {0}",
    "--fix はリストだけを読むため {0} は使えません"};
// {0}: the output path, {1}: the list
inline constexpr Message kSameFile{
    "quorvel-probe: --output {0} is the list {1} itself: --fix never writes over the list it "
    "reads; name another file\n",
    "quorvel-probe: --output {0} はリスト {1} そのものです。--fix は読んでいるリストを上書きしません。"
    "別のファイルを指定してください\n"};
// {0}: the output path, {1}: why
inline constexpr Message kCannotWrite{"quorvel-probe: cannot write {0}: {1}\n",
                                      "quorvel-probe: {0} に書き込めません: {1}\n"};
// {0}: the temporary folder, {1}: why
inline constexpr Message kCannotSpool{
    "quorvel-probe: --fix keeps a piped list, the diff and the list it checks in temporary files in {0}, "
    "which failed: {1}; make room there, or set TMPDIR to another folder; nothing was written\n",
    "quorvel-probe: --fix はパイプから読んだリスト、差分、確認するリストを {0} の一時ファイルに保存しますが、"
    "失敗しました: {1}。空きを作るか、TMPDIR に別のフォルダーを指定してください。何も書き込んでいません\n"};
// {0}: the list, {1}: corrections (kOneCorrection / kCorrections), {2}: the output
inline constexpr Message kFixed{"{0}: {1} written to {2}\n", "{0}: {1}を {2} に書き込みました\n"};
inline constexpr Message kOneCorrection{"{0} correction", "{0} 件の修正"};
inline constexpr Message kCorrections{"{0} corrections", "{0} 件の修正"};
// {0}: the list, {1}: the output
inline constexpr Message kNothingToFix{
    "{0}: nothing to correct; {1} holds the list unchanged, byte for byte\n",
    "{0}: 修正するものはありません。{1} はリストとバイト単位で同じです\n"};
// {0}: the corrected list, {1}: errors, {2}: warnings (the list doctor's counts), {3}: what
// --ignore left out, as --lint says it (lint_messages.h kSummaryIgnored), or nothing
inline constexpr Message kLeftByHand{
    "{0}: left to fix by hand: {1}, {2} (above, as --lint names them){3}\n",
    "{0}: 手で直す必要があるもの: {1}、{2}（上記。--lint と同じ形式）{3}\n"};
inline constexpr Message kNothingLeft{"{0}: nothing left to fix by hand{1}\n",
                                      "{0}: 手で直す必要のあるものはありません{1}\n"};
// On a terminal, after a change whose lines look the same there (a value converted
// between encodings, a no-break space for a space): {0} the bytes before, {1} after.
inline constexpr Message kInvisibleChange{
    "\\ the change above does not show on a terminal: the bytes {0} became {1}\n",
    "\\ 上の変更は端末では見えません: バイト {0} が {1} になりました\n"};
inline constexpr Message kNoBytes{"(none)", "（なし）"};
inline constexpr Message kStandardOutput{"standard output", "標準出力"};

}  // namespace quorvel::probe::msg::fix
