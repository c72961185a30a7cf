// lsp_messages.h - what the language server shows people in the editor: the titles of
// its code actions and the hover, in English and Japanese. The protocol's own parts
// (method names, error codes, kinds) never change with the language.
#pragma once

#include "messages/message.h"

namespace quorvel::probe::msg::lsp {

// {0}: the check's code
inline constexpr Message kQuickFix{"Correct it as --fix does ({0})", "--fix と同じく修正する ({0})"};
inline constexpr Message kFixAll{"Correct every mechanical mistake as --fix does",
                                 "機械的に直せる誤りをすべて --fix と同じく修正する"};
// {0}: the check's code
inline constexpr Message kIgnore{"Ignore {0} on this entry (a lint-ignore comment)",
                                 "このエントリでは {0} を無視する（lint-ignore コメント）"};
// {0}: the CRC, {1}: the plug-in's name
inline constexpr Message kHoverTitle{"What the host shows for {0} ({1})", "{0} についてホストが表示する内容（{1}）"};
inline constexpr Message kHoverColumn{"column", "列"};
inline constexpr Message kHoverShown{"the host shows", "ホストの表示"};
// {0}: why the plug-in could not be loaded
inline constexpr Message kHoverNoPlugin{"The plug-in could not be loaded: {0}",
                                        "プラグインを読み込めませんでした: {0}"};
// {0}: the list's file, {1}: the encoding the server judges it in
inline constexpr Message kTextNotTheFile{
    "{0}: the editor's text, saved in {1}, would not give the file's bytes back: the editor read it "
    "in another encoding, or the file mixes two. The diagnostics are of the list as it would be saved; "
    "reopen it as {1} (or fix the file with quorvel-probe --fix) to see what the plug-in reads now.",
    "{0}: エディター上のテキストを {1} で保存しても、ファイルのバイト列に戻りません。エディターが別の"
    "符号化で読み込んだか、ファイルに二つの符号化が混在しています。表示している問題は保存後のリストの"
    "ものです。プラグインが今読む内容を見るには {1} として開き直してください（または "
    "quorvel-probe --fix で直してください）。"};
inline constexpr Message kTakesNo{"--lsp speaks over standard input and output and takes no {0}",
                                  "--lsp は標準入出力でやり取りするため {0} は使えません"};

}  // namespace quorvel::probe::msg::lsp
