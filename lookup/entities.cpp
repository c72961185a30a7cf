// entities.cpp - single-pass entity decoding.
#include "entities.h"

namespace quorvel::lookup {

namespace {

// Each name holds both its '&' and its ';', and no name is a prefix of another, so the order of
// the table never changes which entity matches.
struct Entity {
  std::string_view name;
  char character;
};

constexpr Entity kEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

}  // namespace

std::string DecodeEntities(std::string_view value) {
  std::string decoded;
  // A value with no '&' at all is returned as a straight copy, without reserving or walking it
  // byte by byte.
  if (value.find('&') == std::string_view::npos) return std::string(value);
  decoded.reserve(value.size());
  for (size_t i = 0; i < value.size();) {
    bool replaced = false;
    if (value[i] == '&') {
      for (const Entity &entity : kEntities) {
        // compare clamps the length at the value's end, so a cut-off "&am" at the end fails every
        // entry and is copied byte by byte.
        if (value.compare(i, entity.name.size(), entity.name) == 0) {
          decoded.push_back(entity.character);
          i += entity.name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) decoded.push_back(value[i++]);
  }
  return decoded;
}

}  // namespace quorvel::lookup
