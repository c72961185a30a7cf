// list_scan.h - reading a game list and finding the CRCs a host would ask about.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::probe {

// The most the probe reads of a list. The host is a 32-bit program that holds the whole
// list in one block of memory, so a list this large cannot work there anyway; an endless
// input without a NUL byte (a pipe) stops here instead of at the end of the memory.
inline constexpr size_t kListSizeLimit = size_t{1} << 30;

// What reading a list found besides its text.
struct ListFileFacts {
  bool cutAtNul = false;  // a NUL byte ended the text, and the file went on after it
  size_t nulOffset = 0;   // where that NUL byte stands
};

// The list's bytes up to the first NUL, as a host hands them over; false (and a message
// in *error, in the language of this run) when the file cannot be read or is larger than
// `limit`. The file is read in blocks and never past the block that holds the first NUL,
// so /dev/zero and other endless inputs end at once; pipes are read like files.
bool ReadListFile(const std::string &path, std::string *text, std::string *error,
                  ListFileFacts *facts = nullptr, size_t limit = kListSizeLimit);

// The file's bytes, all of them, NUL bytes included (the list doctor reports on them).
bool ReadFileBytes(const std::string &path, std::string *bytes, std::string *error);

// The text of every key element (<ROMCRC ...>text</ROMCRC>, tags in any ASCII letter
// case, attributes allowed on the opening tag), in the order they stand. Each occurrence
// counts, duplicates included: a host asks once per game it knows. Linear in the text's
// length whatever it holds.
std::vector<std::string> FindKeyTexts(const std::string &text);

// The same with where each key element's text begins, for estimating a fill's time.
std::vector<std::string> FindKeyTexts(const std::string &text, std::vector<size_t> *offsets);

// Whether the list declares UTF-8 in the part before its first "?>", in any letter case;
// the plug-in reads values the same way.
bool DeclaresUtf8(std::string_view text);

}  // namespace quorvel::probe
