// utf8_output.h - writing UTF-8 text to standard output or error, unchanged by the way.
#pragma once

#include <string>

namespace quorvel::probe {

enum class Stream { Out, Err };

// Writes the text so that it arrives as UTF-8: natively the bytes as they are; on
// Windows WriteConsoleW for a console (Wine's console would otherwise read the bytes
// in its own code page and re-encode them) and the raw bytes by WriteFile for a pipe
// or a file, never through the C run time's text mode. False if the write failed.
//
// Under Wine the console host then writes the text to the terminal in the charset of
// the Unix locale, which must exist: with LC_ALL=ja_JP.UTF-8 installed (locale-gen, or
// localedef -i ja_JP -f UTF-8) the terminal shows the same as the native probe; where
// that locale is missing Wine falls back to ASCII and shows '?' for what any program
// writes, while the ANSI code page stays 932. A pipe is never affected.
bool WriteUtf8(Stream stream, const std::string &text);

// For editors that read a program's output in the console's code page (Sakura Editor's
// and Hidemaru's tag jump, NppExec): on Windows, a console gets the text as WriteUtf8
// gives it (in Unicode), a pipe or a file the text converted to the console's output
// code page (the ANSI code page where the process has no console), a character it lacks
// as '?'. Natively the same as WriteUtf8.
bool WriteInConsoleCodePage(Stream stream, const std::string &text);

// Why the last write that failed did, as a person reads it (in the language of this run).
std::string LastWriteFailure();

// Whether the stream is a terminal (a console on Windows), where progress may be shown.
bool IsTerminal(Stream stream);

}  // namespace quorvel::probe
