// game_lists.h - the deterministic game lists and the CRCs the benchmarks ask for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel::bench {

struct GameList {
  std::string name;               // "64KiB", "1MiB", "8MiB", "6000 entries"
  std::string text;               // UTF-8 declared, Japanese values, about 800 bytes an entry
  std::vector<std::string> crcs;  // each entry's CRC as stored, in list order
};

// Entries are added until the next one would pass targetBytes.
GameList ListOfSize(const std::string &name, size_t targetBytes);
GameList ListOfEntries(const std::string &name, size_t entries);

// The stored CRC of the last entry has two leading zeros; this is it without them, as a
// host passes it with crcKind 0 (padded to 8 characters before the search).
std::string LastCrcUnpadded(const GameList &list);

// A CRC that no entry holds.
constexpr const char *kAbsentCrc = "FEEDF00D";

// A CRC that no entry holds but whose first characters begin a value in every entry (the
// years and sale dates are 19xx): a filter that looks at the key's first two bytes alone
// lets through a candidate per entry.
constexpr const char *kCommonPrefixCrc = "1995ABCD";

// The same list without its XML declaration: its values then pass unconverted, and the
// test for "UTF-8" has to read the whole text.
GameList WithoutDeclaration(GameList list, const std::string &name);

// The same list with every entry marker written with an attribute (<GAME id="12">), which
// the lookup does not take as a marker: every call ends in FieldNotFound, after looking
// for a marker all the way back to the start of the text.
GameList WithMarkerAttributes(GameList list, const std::string &name);

// The eight elements the getters read; the copying reference looks up these.
extern const char *const kFieldTags[8];

// What each call of a catalog fill (every entry, the eight kFieldTags in turn) cannot help
// reading, in bytes: the text up to the end of its key, and all of it when the value is
// not ASCII and no "?>" comes before the key (then only the rest of the text can tell
// whether the list declares UTF-8). A fill's floor is reading that much for every call.
std::vector<size_t> FillReads(const GameList &list);

}  // namespace quorvel::bench
