// list_scan.h - reading a game list and finding the CRCs a host would ask about.
#pragma once

#include <string>
#include <vector>

namespace quorvel::probe {

// The list's bytes up to the first NUL, as a host hands them over; false (and a message
// in *error) when the file cannot be read.
bool ReadListFile(const std::string &path, std::string *text, std::string *error);

// The text of every key element (<ROMCRC ...>text</ROMCRC>, tags in any ASCII letter
// case, attributes allowed on the opening tag), in the order they stand. Each occurrence
// counts, duplicates included: a host asks once per game it knows.
std::vector<std::string> FindKeyTexts(const std::string &text);

// Whether the list declares UTF-8 in the part before its first "?>", in any letter case;
// the plug-in reads values the same way.
bool DeclaresUtf8(const std::string &text);

}  // namespace quorvel::probe
