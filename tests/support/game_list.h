// game_list.h - small game lists written for the tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quorvel::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char *kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr const char *kSjisDeclaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";

// "<GAME>" + "<ROMCRC>crc</ROMCRC>" + "<NAME>value</NAME>"... with line breaks, the key
// element first unless the fields list it themselves (a field named ROMCRC).
std::string Game(const std::string &crc, const Fields &fields);

// A declaration, a root element and the entries.
std::string GameList(const std::vector<std::string> &games,
                     const std::string &declaration = kUtf8Declaration);

}  // namespace quorvel::test
