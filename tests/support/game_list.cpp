// game_list.cpp - building test lists.
#include "game_list.h"

namespace quorvel::test {

std::string Game(const std::string &crc, const Fields &fields) {
  std::string game = "<GAME>\n";
  bool keyGiven = false;
  // A ROMCRC among the fields suppresses the generated key element, and the crc argument is then
  // unused.
  for (const auto &field : fields) keyGiven = keyGiven || field.first == "ROMCRC";
  if (!keyGiven) game += "  <ROMCRC>" + crc + "</ROMCRC>\n";
  for (const auto &[name, value] : fields) {
    game += "  <" + name + ">" + value + "</" + name + ">\n";
  }
  return game + "</GAME>\n";
}

std::string GameList(const std::vector<std::string> &games, const std::string &declaration) {
  // The declaration comes first, then the root element, then the entries in the order given.
  std::string list = declaration + "<DATAFILE>\n";
  for (const auto &game : games) list += game;
  return list + "</DATAFILE>\n";
}

}  // namespace quorvel::test
