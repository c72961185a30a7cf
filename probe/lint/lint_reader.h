// lint_reader.h - a game list cut into entries by the plug-in's own byte rules.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace quorvel::probe::lint {

constexpr size_t kElements = 8;
// The eight column elements, in the order the host's columns are usually named.
constexpr std::array<const char *, kElements> kElementNames = {
    "PUBLISHER", "TITLE", "SOURCEROM", "IM2CRC", "IM1CRC", "LOCATION", "RELEASENUMBER", "SAVETYPE"};
// What the host fills from each of them, for messages.
constexpr std::array<const char *, kElements> kColumnOf = {
    "maker", "title", "genre", "price", "sale date", "country", "image number", "year"};
enum ElementIndex : size_t {
  kPublisher, kTitle, kSourceRom, kIm2Crc, kIm1Crc, kLocation, kReleaseNumber, kSaveType
};

// One column element of an entry as the plug-in finds it: the first "<NAME>" (exactly,
// in any letter case) after the entry marker and the first "</NAME>" after that, both
// inside the entry.
struct Element {
  bool found = false;
  size_t openLine = 0;
  size_t valueBegin = 0, valueEnd = 0;  // the bytes between the tags
  bool closed = false;                  // false: no "</NAME>" before the entry ends
  size_t attributedLine = 0;            // first "<NAME ...>" with attributes (never read)
  size_t repeatLine = 0;                // a second "<NAME>" in the entry (never read)
};

// A key element: the text after the '>' of "<ROMCRC ...>" up to the next '<'.
struct Key {
  size_t line = 0;
  size_t begin = 0, end = 0;
  bool closed = false;  // that '<' starts "</ROMCRC>"
};

// An entry runs from its marker to the next marker. The part before the first marker
// is handed over as an entry without one. A marker written "<GAME ...>" is no marker to
// the plug-in; it still ends an entry here, so that what follows it is judged on its
// own and the entry before it is not blamed for it.
struct Entry {
  bool hasMarker = false;
  bool markerExact = false;      // "<GAME>" exactly
  size_t markerLine = 0;
  std::string_view markerText;   // as written, for a marker that is not exact
  std::vector<Key> keys;
  std::array<Element, kElements> elements;
};

// Reads the text once, front to back, and calls `visit` for each entry in order.
void ReadEntries(std::string_view text, const std::function<void(const Entry &)> &visit);

// The line (1-based) of text[pos], counted on from a known position and its line.
size_t LineOf(std::string_view text, size_t knownPos, size_t knownLine, size_t pos);

}  // namespace quorvel::probe::lint
