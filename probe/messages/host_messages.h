// host_messages.h - what the probe's host side says to a person, in English and Japanese.
//
// Every text a person reads from the fill, the table and the command line comes from here
// (the list doctor's own messages are in lint_messages.h). Placeholders {0}..{9} are the
// arguments of Say. What a machine reads never comes from here: the table's column
// headers, CSV headers, JSON keys, result-code names and the "quorvel-probe: " prefix of a
// message stay the same in both languages.
//
// The Japanese is written as a list maintainer reads a tool's messages: short, plain form.
#pragma once

#include "messages/message.h"

namespace quorvel::probe::msg {

// --- the command line ----------------------------------------------------------------
inline constexpr Message kOptionNeedsValue{
    "option {0} needs a value",
    "オプション {0} には値が必要です"};
inline constexpr Message kOptionTakesNoValue{
    "option {0} takes no value",
    "オプション {0} は値を取りません"};
inline constexpr Message kCrcKindNotNumber{
    "--crc-kind needs a whole number, not \"{0}\"",
    "--crc-kind には整数を指定してください (\"{0}\" は使えません)"};
inline constexpr Message kOptionNeedsPath{
    "{0} needs a path",
    "{0} にはパスが必要です"};
inline constexpr Message kFailOnValue{
    "--fail-on takes error or warning, not \"{0}\"",
    "--fail-on には error か warning を指定してください (\"{0}\" は使えません)"};
inline constexpr Message kLangValue{
    "--lang takes ja or en, not \"{0}\"",
    "--lang には ja か en を指定してください (\"{0}\" は使えません)"};
inline constexpr Message kUnknownOption{
    "unknown option {0}",
    "不明なオプションです: {0}"};
inline constexpr Message kCsvAndJson{
    "--csv and --json cannot be used together",
    "--csv と --json は同時に使えません"};
inline constexpr Message kFormatValue{
    "--format takes gcc, msvc, json, csv, sarif or github, not \"{0}\"",
    "--format には gcc、msvc、json、csv、sarif、github のどれかを指定してください (\"{0}\" は使えません)"};
// {0}: "--format NAME", {1}: --csv or --json
inline constexpr Message kFormatAndAlias{
    "{0} and {1} name two formats; give one",
    "{0} と {1} は別の形式です。どちらか 1 つを指定してください"};
inline constexpr Message kFormatGoesWithLint{
    "--format {0} goes with --lint or --fix (the table takes csv or json)",
    "--format {0} は --lint か --fix と一緒に使います (表には csv か json を指定できます)"};
inline constexpr Message kGoesWithLint{
    "{0} goes with --lint",
    "{0} は --lint と一緒に使います"};
inline constexpr Message kLintTakesNo{
    "--lint reads the list alone and takes no {0}",
    "--lint はリストだけを調べるため {0} は使えません"};
inline constexpr Message kBomGoesWithCsv{
    "--bom goes with --csv",
    "--bom は --csv と一緒に使います"};
inline constexpr Message kDiffNotWith{
    "--diff cannot be used with {0}",
    "--diff と {0} は同時に使えません"};
inline constexpr Message kNoListGiven{
    "no list file given",
    "リストファイルが指定されていません"};
inline constexpr Message kOneListOnly{
    "one list file only, got \"{0}\" too",
    "リストファイルは 1 つだけ指定してください (\"{0}\" も指定されています)"};
inline constexpr Message kTryHelp{
    "Try 'quorvel-probe --help'.",
    "使い方は 'quorvel-probe --help' で確認できます。"};

// --- files, the plug-in, the system's reasons ------------------------------------------
inline constexpr Message kCannotOpen{
    "cannot open {0}: {1}",
    "{0} を開けません: {1}"};
inline constexpr Message kCannotRead{
    "cannot read {0}: {1}",
    "{0} を読み込めません: {1}"};
inline constexpr Message kListTooLarge{
    "cannot read {0}: it is larger than {1} MiB, more than a 32-bit host can hold",
    "{0} を読み込めません: {1} MiB を超えており、32 ビットのホストでは扱えません"};
inline constexpr Message kNulInList{
    "warning: {0} holds a NUL byte at offset {1}: a host reads the list only up to it "
    "and ignores the rest of the file",
    "警告: {0} のオフセット {1} に NUL バイトがあります。ホストはリストをそこまでしか"
    "読まず、残りは無視されます"};
inline constexpr Message kCannotLoad{
    "cannot load {0}: {1}",
    "{0} をロードできません: {1}"};
inline constexpr Message kNotAPlugin{
    "{0} is not a Quorvel plug-in: it lacks {1}",
    "{0} は Quorvel プラグインではありません ({1} がありません)"};
inline constexpr Message kUnknownReason{
    "unknown reason",
    "原因不明"};
inline constexpr Message kCannotWrite{
    "could not write the output: {0}",
    "出力を書き込めませんでした: {0}"};
inline constexpr Message kStopped{
    "stopped: {0}",
    "処理を中止しました: {0}"};
inline constexpr Message kSystemError{
    "system error {0}",
    "システムエラー {0}"};
// The reasons met most often, so that a Japanese message does not end in English.
inline constexpr Message kNoSuchFile{
    "No such file or directory",
    "ファイルやディレクトリがありません"};
inline constexpr Message kPermissionDenied{
    "Permission denied",
    "アクセスが拒否されました"};
inline constexpr Message kIsADirectory{
    "Is a directory",
    "ディレクトリです"};
inline constexpr Message kNoSpace{
    "No space left on device",
    "デバイスに空き領域がありません"};
inline constexpr Message kBrokenPipe{
    "Broken pipe",
    "パイプが閉じられました"};
inline constexpr Message kIoError{
    "Input/output error",
    "入出力エラーです"};
inline constexpr Message kNotADirectory{
    "Not a directory (a part of the path is a file)",
    "パスの途中がディレクトリではなくファイルです"};
inline constexpr Message kReadOnlyFileSystem{
    "Read-only file system",
    "読み取り専用のファイルシステムです"};
inline constexpr Message kNotPermitted{
    "Operation not permitted",
    "この操作は許可されていません"};
inline constexpr Message kFileExists{
    "File exists",
    "ファイルがすでにあります"};
inline constexpr Message kBusy{
    "The file is in use by another program",
    "ファイルはほかのプログラムが使用中です"};
inline constexpr Message kTooManyOpenFiles{
    "Too many open files",
    "開いているファイルが多すぎます"};
inline constexpr Message kNameTooLong{
    "File name too long",
    "ファイル名が長すぎます"};
inline constexpr Message kTooManyLinks{
    "Too many levels of symbolic links",
    "シンボリックリンクの階層が深すぎます（循環しています）"};
inline constexpr Message kFileTooLarge{
    "File too large",
    "ファイルが大きすぎます"};
inline constexpr Message kIllegalSeek{
    "Illegal seek (the input cannot be read from its start again)",
    "シークできません（入力を先頭から読み直せません）"};
inline constexpr Message kInvalidArgument{
    "Invalid argument",
    "引数が正しくありません"};
inline constexpr Message kOutOfMemory{
    "Not enough memory",
    "メモリが足りません"};
inline constexpr Message kNoDevice{
    "No such device",
    "デバイスがありません"};
inline constexpr Message kQuotaExceeded{
    "Disk quota exceeded",
    "ディスクの使用量の上限を超えました"};
inline constexpr Message kInvalidName{
    "The file name is not valid",
    "ファイル名が正しくありません"};
inline constexpr Message kNotReady{
    "The drive is not ready",
    "ドライブの準備ができていません"};

// --- the run ---------------------------------------------------------------------------
inline constexpr Message kNoEntry{
    "{0} holds no entry (no <ROMCRC> element); quorvel-probe --lint {0} tells why",
    "{0} にエントリがありません (<ROMCRC> 要素が見つかりません)。"
    "原因は quorvel-probe --lint {0} で確認できます"};
inline constexpr Message kCrcNotFound{
    "no entry of {0} holds CRC {1} (crc-kind {2})",
    "{0} に CRC {1} のエントリはありません (crc-kind {2})"};
inline constexpr Message kInterrupted{
    "interrupted after {0} of {1} entries",
    "中断しました ({1} 件中 {0} 件を処理済み)"};
inline constexpr Message kPluginLine{
    "Plug-in: {0} (interface {1})",
    "プラグイン: {0} (インターフェース {1})"};

// The summary line: "17 entries, 234 calls, whole fill 0.4 ms".
inline constexpr Message kSummary{
    "{0} entries, {1} calls, whole fill {2}",
    "{0} 件、呼び出し {1} 回、所要時間 {2}"};
inline constexpr Message kSummaryOne{
    "{0} entry, {1} calls, whole fill {2}",
    "{0} 件、呼び出し {1} 回、所要時間 {2}"};
inline constexpr Message kSummaryFailing{
    "{0} of {1} entries have failing columns; {2} calls, whole fill {3}",
    "{1} 件中 {0} 件に失敗した列があります。呼び出し {2} 回、所要時間 {3}"};
inline constexpr Message kSummaryFailingOne{
    "{0} of {1} entry has failing columns; {2} calls, whole fill {3}",
    "{1} 件中 {0} 件に失敗した列があります。呼び出し {2} 回、所要時間 {3}"};
// --diff: {0} cells, {1} entries that differ, {2} entries, {3} calls; {4} and {5} are the
// English words that follow {0} and {2}.
inline constexpr Message kDiffSummary{
    "{0} {4} in {1} of {2} {5}; {3} calls",
    "{2} 件中 {1} 件で {0} 個のセルが異なります。呼び出し {3} 回"};
inline constexpr Message kCellDiffers{"cell differs", ""};
inline constexpr Message kCellsDiffer{"cells differ", ""};
inline constexpr Message kEntryWord{"entry", ""};
inline constexpr Message kEntriesWord{"entries", ""};

// The progress line: "1234 of 300000 entries, 0:12 so far, about 3:05 left".
inline constexpr Message kProgress{
    "{0} of {1} entries, {2} so far",
    "{1} 件中 {0} 件、経過 {2}"};
inline constexpr Message kProgressLeft{
    ", about {0} left",
    "、残り約 {0}"};
// A time of a day or more, in days and hours.
inline constexpr Message kDaysHours{
    "{0} d {1} h",
    "{0}日{1}時間"};

// --- Windows ---------------------------------------------------------------------------
inline constexpr Message kPressAnyKey{
    "Press any key to close",
    "何かキーを押すと閉じます"};
inline constexpr Message kCodePageNot932{
    "warning: this Windows runs programs that are not Unicode in code page {0}, not in 932 "
    "(Japanese). The plug-in converts the values of a UTF-8 list to that code page: a host "
    "here, and this table, shows their Japanese text as '?' and their sale dates as "
    "NoValue; a host shows the text of a code-page-932 list garbled. On Windows, set the "
    "language for non-Unicode programs (the system locale) to Japanese; under Wine, run "
    "with LC_ALL=ja_JP.UTF-8.",
    "警告: この Windows では非 Unicode プログラムのコードページが 932 (日本語) ではなく "
    "{0} です。プラグインは UTF-8 のリストの値をこのコードページに変換するため、ここでは"
    "ホストでもこの表でも日本語が '?'、発売日が NoValue になります。コードページ 932 の"
    "リストも、ホストでは文字化けします。Windows では「Unicode 対応ではないプログラムの"
    "言語」(システム ロケール) を日本語にしてください。Wine では LC_ALL=ja_JP.UTF-8 を"
    "付けて実行してください。"};

// --- --help ----------------------------------------------------------------------------
// The lint's checks (LintChecksHelp) follow this heading at the end of the help.
inline constexpr Message kUsage{
    "Usage: quorvel-probe [OPTIONS] LIST\n"
    "       quorvel-probe --lint [--format NAME] [--fail-on error|warning] [--ignore CODE[,CODE]] [--lang ja|en] LIST\n"
    "       quorvel-probe --fix [--format NAME] [--fail-on error|warning] [--ignore CODE[,CODE]] [--lang ja|en] LIST --output FIXED|-\n"
    "       quorvel-probe --report [--plugin PATH] [--lang ja|en] LIST --output REPORT.html|-\n"
    "       quorvel-probe --lsp [--plugin PATH] [--lang ja|en]\n"
    "\n"
    "Loads a Quorvel plug-in and fills the eight catalog columns from the game list LIST\n"
    "the way a host does: for every entry (every ROMCRC element's text in the file) or\n"
    "for one CRC, it calls GetTitle, GetMaker, GetGenre, GetPrice, GetSaleDate and\n"
    "GetCountry (a size query with outSize 0, then a fetch into a buffer of that size)\n"
    "and GetImgNum and GetYear (the number they return).\n"
    "\n"
    "Options:\n"
    "  --crc CRC         show only this CRC, passed to the plug-in as given (a 0x or\n"
    "                    0X prefix is dropped); exit status 1 if no entry holds it\n"
    "  --crc-kind N      the CRC width selector passed with it (default 0: 8 digits;\n"
    "                    1: 4 digits; any other number: no padding)\n"
    "  --plugin PATH     the library to load (default: the plain Quorvel library next\n"
    "                    to this program; libQuorvel.so natively, Quorvel.dll on Windows)\n"
    "  --csv             comma-separated values with a header line, for machines\n"
    "  --bom             with --csv, for spreadsheet programs: a UTF-8 byte-order mark\n"
    "                    first; a text cell that starts with =, +, -, @ (or their\n"
    "                    full-width forms), a tab or a carriage return gets a leading '\n"
    "                    so that it is never run as a formula; a failing cell stays\n"
    "                    empty (so ImgNum and Year hold numbers only) and a last column,\n"
    "                    Failures, names each failing column and its result code\n"
    "                    (\"Year BadValue\")\n"
    "  --json            one JSON document, for machines\n"
    "  --check           list only the entries with a failing column; exit status 1\n"
    "                    if there is any, or if the list holds no entry at all\n"
    "  --diff OTHER      load the library OTHER as well and print only the cells in\n"
    "                    which the two differ (table or --csv); exit status 1 if any\n"
    "  --lint            judge the list itself, without a plug-in: read it by the\n"
    "                    plug-in's byte rules (two passes, one entry at a time) and\n"
    "                    print each problem as\n"
    "                    LIST:LINE:COL: error|warning: CRC: message [code] (CRC \"-\"\n"
    "                    where no entry is concerned), then a summary line on\n"
    "                    standard error\n"
    "  --format NAME     with --lint or --fix, how each problem is printed:\n"
    "                    gcc     LIST:LINE:COL: error: CRC: message [code] (the default)\n"
    "                    msvc    LIST(LINE,COL): error CODE: CRC: message, the tag jump\n"
    "                            of Sakura Editor, Hidemaru and NppExec (on Windows in\n"
    "                            the console's code page when written to a pipe)\n"
    "                    json    one JSON document: every problem with its line, column,\n"
    "                            end and fix, then the summary (--json for short)\n"
    "                    csv     a header, then one row per problem (--csv for short)\n"
    "                    sarif   SARIF 2.1.0, for GitHub code scanning\n"
    "                    github  GitHub Actions workflow commands (::error file=...)\n"
    "                    A column counts characters from the start of the line (1 for a\n"
    "                    verdict on the whole list). With --fix the problems left go\n"
    "                    to standard error in that format (a document alone there).\n"
    "                    Without --lint or --fix, csv and json choose the table's format\n"
    "  --fail-on error|warning\n"
    "                    with --lint: exit status 1 for errors only, or (warning, the\n"
    "                    default) for warnings too\n"
    "  --ignore CODE[,CODE]\n"
    "                    with --lint: leave out the problems of these codes (listed\n"
    "                    below); may be given more than once\n"
    "  --fix             write LIST with every mechanical mistake corrected (a date\n"
    "                    such as 1997/05/09 or 平成17年3月5日, full-width digits, a\n"
    "                    marker such as <GAME id=\"1\">, a misspelt tag, &amp;amp;, white\n"
    "                    space around a value, the encoding declaration) to --output,\n"
    "                    byte for byte the same elsewhere; show the change as a unified\n"
    "                    diff on standard output and what is left to fix by hand on\n"
    "                    standard error, as --lint names it; --fail-on and --ignore\n"
    "                    apply to that; exit status 1 when something is left\n"
    "  --output FIXED    with --fix: the file to write, never LIST itself (refused,\n"
    "                    exit status 2); - writes the corrected list to standard\n"
    "                    output, and no diff\n"
    "  --report          write one HTML page of LIST to --output (- for standard\n"
    "                    output) that needs nothing else and makes no request: a\n"
    "                    summary, every entry with a diagnostic (its lines, the\n"
    "                    mistake marked, the host's row, what --fix changes), the\n"
    "                    table of every entry as the host shows it (sortable, with\n"
    "                    a search box and filters) and a button that saves the\n"
    "                    list as --fix corrects it; open it in any browser\n"
    "  --lsp             serve as a language server for editors (LSP over standard\n"
    "                    input and output): the diagnostics of every open list as\n"
    "                    --lint names them, its corrections as quick fixes and \"fix\n"
    "                    all\", a lint-ignore comment, and on hover the row the host\n"
    "                    shows for the entry (loaded from --plugin); no LIST\n"
    "  --lang ja|en      the language of the messages (default: the user's language,\n"
    "                    from LC_ALL, LC_MESSAGES or LANG; on Windows the display\n"
    "                    language); output formats, codes and column names stay the same\n"
    "  --help            show this text\n"
    "\n"
    "Text is shown as UTF-8: the plug-in answers in code page 932, and every byte that\n"
    "does not form a code-page-932 character (a lead byte cut off at the end of a value)\n"
    "shows as U+FFFD. A failing column shows the name of its result code: KeyNotFound\n"
    "(-512), FieldNotFound (-513), NoValue (-768), BadValue (-769).\n"
    "\n"
    "The table ends with a summary line: the entries, the calls made into the plug-in\n"
    "and the time the whole fill took. With --csv it goes to standard error; with\n"
    "--json it is part of the document. Rows are printed as they are filled (the table\n"
    "after its first rows have set the column widths); when standard error is a\n"
    "terminal it shows the progress and an estimate of the time left. Ctrl-C stops a\n"
    "fill: the rows filled so far and their summary are still printed.\n"
    "\n"
    "A list is read up to its first NUL byte, as a host reads it (a warning says so when\n"
    "the file goes on after it); a list larger than 1024 MiB is refused.\n"
    "\n"
    "On Windows a list dropped on quorvel-probe.exe in Explorer gets its report (as\n"
    "--report writes it) in the temporary folder, named after the list, opened in the\n"
    "default browser; started from Explorer otherwise, its window waits for a key\n"
    "before it closes. The probe warns when the ANSI code\n"
    "page is not 932: a host then shows Japanese text as '?'.\n"
    "\n"
    "Exit status: 0 done (--lint: nothing found); 1 --check found failing columns,\n"
    "--crc found no entry, --diff found differences, --lint found problems, or\n"
    "--fix left something to fix by hand;\n"
    "2 bad arguments; 3 the list could not be read or the plug-in could not be loaded;\n"
    "4 the output could not be written; 130 stopped by Ctrl-C (on Windows 0xC000013A,\n"
    "STATUS_CONTROL_C_EXIT).\n"
    "\n",

    "使い方: quorvel-probe [オプション] LIST\n"
    "        quorvel-probe --lint [--format NAME] [--fail-on error|warning] [--ignore CODE[,CODE]] [--lang ja|en] LIST\n"
    "        quorvel-probe --fix [--format NAME] [--fail-on error|warning] [--ignore CODE[,CODE]] [--lang ja|en] LIST --output FIXED|-\n"
    "        quorvel-probe --report [--plugin PATH] [--lang ja|en] LIST --output REPORT.html|-\n"
    "        quorvel-probe --lsp [--plugin PATH] [--lang ja|en]\n"
    "\n"
    "Quorvel プラグインを読み込み、ホストと同じ手順でゲームリスト LIST からカタログの\n"
    "8 列を埋めます。すべてのエントリ（ファイル中の各 ROMCRC 要素のテキスト） または\n"
    "指定した 1 つの CRC について GetTitle、GetMaker、GetGenre、GetPrice、GetSaleDate、\n"
    "GetCountry を呼び（outSize 0 でサイズを問い合わせ、そのサイズのバッファに取得）、\n"
    "GetImgNum と GetYear は戻り値の数値を使います。\n"
    "\n"
    "オプション:\n"
    "  --crc CRC         この CRC だけを表示する（0x または 0X の接頭辞を除いて\n"
    "                    そのままプラグインに渡す）。該当するエントリがなければ\n"
    "                    終了ステータス 1\n"
    "  --crc-kind N      CRC と一緒に渡す桁数の指定（既定 0: 8 桁、1: 4 桁、\n"
    "                    その他の数: 0 埋めなし）\n"
    "  --plugin PATH     読み込むライブラリ（既定: このプログラムと同じフォルダーの\n"
    "                    Quorvel ライブラリ。ネイティブでは libQuorvel.so、Windows\n"
    "                    では Quorvel.dll）\n"
    "  --csv             機械向けのカンマ区切り（ヘッダー行付き）\n"
    "  --bom             --csv と一緒に使い、表計算ソフト向けに出力する: 先頭に UTF-8\n"
    "                    の BOM を付け、=、+、-、@（全角の＝＋－＠も）、タブ、復帰で\n"
    "                    始まるセルには ' を前に付けて数式として実行されないようにする。\n"
    "                    失敗したセルは空にし（ImgNum と Year は数値だけになる）、最後の\n"
    "                    列 Failures に失敗した列と結果コードを記す（\"Year BadValue\"）\n"
    "  --json            機械向けの JSON 文書 1 つ\n"
    "  --check           失敗した列のあるエントリだけを表示する。1 つでもあれば、\n"
    "                    またはリストにエントリが 1 つもなければ終了ステータス 1\n"
    "  --diff OTHER      ライブラリ OTHER も読み込み、両者で異なるセルだけを表示する\n"
    "                   （表または --csv）。違いがあれば終了ステータス 1\n"
    "  --lint            プラグインを使わずにリストそのものを検査する: プラグインと\n"
    "                    同じバイト規則で（1 エントリずつ 2 回に分けて） 読み、問題ごとに\n"
    "                    LIST:LINE:COL: error|warning: CRC: メッセージ [code] の形で表示し\n"
    "                   （エントリに関係しないものは CRC が \"-\"）、最後に標準エラーに\n"
    "                    集計を 1 行出す\n"
    "  --format NAME     --lint と --fix で、問題の表示形式を選ぶ:\n"
    "                    gcc     LIST:LINE:COL: error: CRC: メッセージ [code]（既定）\n"
    "                    msvc    LIST(LINE,COL): error CODE: CRC: メッセージ。サクラ\n"
    "                            エディタ、秀丸、NppExec のタグジャンプ用（Windows で\n"
    "                            パイプに書くときはコンソールのコードページ）\n"
    "                    json    JSON 文書 1 つ: 問題ごとに行、桁、終わり、修正、\n"
    "                            最後に集計（--json と同じ）\n"
    "                    csv     ヘッダー行と、問題ごとに 1 行（--csv と同じ）\n"
    "                    sarif   SARIF 2.1.0（GitHub のコードスキャン用）\n"
    "                    github  GitHub Actions のワークフローコマンド\n"
    "                           （::error file=...）\n"
    "                    桁は行頭から数えた文字数（リスト全体への指摘では 1）。\n"
    "                    --fix では残った問題をこの形式で標準エラーに出す（文書\n"
    "                    形式ならそれだけ）。--lint や --fix なしでは、csv と json で\n"
    "                    表の形式を選ぶ\n"
    "  --fail-on error|warning\n"
    "                    --lint で終了ステータス 1 にする対象: error ならエラーだけ、\n"
    "                    warning（既定） なら警告も\n"
    "  --ignore CODE[,CODE]\n"
    "                    --lint で、これらのコード（下の一覧） の問題を除く。\n"
    "                    繰り返し指定できる\n"
    "  --fix             機械的に直せる誤り（1997/05/09 や 平成17年3月5日 のような日付、\n"
    "                    全角数字、<GAME id=\"1\"> のような目印、つづりの誤ったタグ、\n"
    "                    &amp;amp;、値の前後の空白、符号化の宣言） をすべて直した LIST を\n"
    "                    --output に書く。ほかはバイト単位でそのまま。変更を unified diff\n"
    "                    の形で標準出力に、手で直す必要のあるものを --lint と同じ形で\n"
    "                    標準エラーに出す（--fail-on と --ignore はこの出力に適用され\n"
    "                    ます）。手で直すものが残れば終了ステータス 1\n"
    "  --output FIXED    --fix の書き込み先。LIST 自体は不可（終了ステータス 2）。\n"
    "                    - なら修正後のリストを標準出力に書き、diff は出さない\n"
    "  --report          LIST の HTML ページを 1 つ --output に書く（- なら標準出力）。\n"
    "                    ほかのファイルを必要とせず、通信もしない。概要、診断のある\n"
    "                    エントリ（その行と誤りの箇所、ホストの行、--fix による変更）、\n"
    "                    ホストが表示する全エントリの表（並べ替え・検索・絞り込み）、\n"
    "                    --fix が修正したリストを保存するボタン。どのブラウザでも開ける\n"
    "  --lsp             エディター向けの言語サーバーとして動く（標準入出力で LSP）。開いた\n"
    "                    リストの問題を --lint と同じく示し、その修正をクイックフィックス\n"
    "                    と「すべて修正」で、lint-ignore コメントも提供する。エントリに\n"
    "                    カーソルを重ねると、ホストが表示する行（--plugin で読み込む） を\n"
    "                    示す。LIST は取らない\n"
    "  --lang ja|en      メッセージの言語（既定: ユーザーの言語。LC_ALL、LC_MESSAGES、\n"
    "                    LANG の順に見る。Windows では表示言語）。出力形式、コード、\n"
    "                    列名は言語によらず同じ\n"
    "  --help            このヘルプを表示する\n"
    "\n"
    "テキストは UTF-8 で表示します。プラグインはコードページ 932 で答えるので、\n"
    "コードページ 932 の文字にならないバイト（値の末尾で切れた先行バイトなど） は\n"
    "U+FFFD になります。失敗した列には結果コードの名前を表示します: KeyNotFound\n"
    "（-512）、FieldNotFound（-513）、NoValue（-768）、BadValue（-769）。\n"
    "\n"
    "表の最後には集計行（エントリ数、プラグインの呼び出し回数、全体の所要時間） が\n"
    "付きます。--csv では標準エラーに出し、--json では文書の一部になります。行は\n"
    "埋まった順に出力します（表は最初の数行で列幅を決めてから）。標準エラーが端末なら\n"
    "進み具合と残り時間の目安を表示します。Ctrl-C で処理を止めても、それまでに埋めた\n"
    "行と集計は出力します。\n"
    "\n"
    "リストはホストと同じく最初の NUL バイトまで読みます（その後にも内容があれば\n"
    "警告します）。1024 MiB を超えるリストは読みません。\n"
    "\n"
    "Windows では、エクスプローラーでリストを quorvel-probe.exe にドロップすると、\n"
    "--report と同じレポートを一時フォルダーにリストの名前で書き、既定のブラウザーで\n"
    "開きます。それ以外でエクスプローラーから起動すると、キーを押すまで閉じません。\n"
    "ANSI コードページが 932 でなければ警告します（その環境のホストは日本語を '?' と\n"
    "表示します）。\n"
    "\n"
    "終了ステータス:\n"
    "  0    完了（--lint: 問題なし）\n"
    "  1    --check で失敗した列があった、--crc のエントリがなかった、--diff で\n"
    "       違いがあった、--lint で問題が見つかった、--fix で手で直すものが残った\n"
    "  2    引数の誤り\n"
    "  3    リストを読めなかった、またはプラグインを読み込めなかった\n"
    "  4    出力を書き込めなかった\n"
    "  130  Ctrl-C で中断した（Windows では 0xC000013A、STATUS_CONTROL_C_EXIT）\n"
    "\n"};

}  // namespace quorvel::probe::msg
