// list_scan.h - reading a game list and finding the CRCs a host would ask about.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::probe {

// The list's bytes up to the first NUL, as a host hands them over; false (and a message
// in *error) when the file cannot be read.
bool ReadListFile(const std::string &path, std::string *text, std::string *error);

// The file's bytes, all of them, NUL bytes included (the list doctor reports on them).
bool ReadFileBytes(const std::string &path, std::string *bytes, std::string *error);

// The text of every key element (<ROMCRC ...>text</ROMCRC>, tags in any ASCII letter
// case, attributes allowed on the opening tag), in the order they stand. Each occurrence
// counts, duplicates included: a host asks once per game it knows.
std::vector<std::string> FindKeyTexts(const std::string &text);

// The same with where each key element's text begins, for estimating a fill's time.
std::vector<std::string> FindKeyTexts(const std::string &text, std::vector<size_t> *offsets);

// Whether the list declares UTF-8 in the part before its first "?>", in any letter case;
// the plug-in reads values the same way.
bool DeclaresUtf8(std::string_view text);

}  // namespace quorvel::probe
