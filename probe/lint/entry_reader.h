// entry_reader.h - one entry of a game list, read by the plug-in's own byte rules.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lint/list_stream.h"

namespace quorvel::probe::lint {

constexpr size_t kElements = 8;
// The eight column elements, in the order of the host's columns as the probe shows them.
constexpr std::array<const char *, kElements> kElementNames = {
    "TITLE", "PUBLISHER", "SOURCEROM", "IM2CRC", "IM1CRC", "LOCATION", "RELEASENUMBER", "SAVETYPE"};
enum ElementIndex : size_t {
  kTitle, kPublisher, kSourceRom, kIm2Crc, kIm1Crc, kLocation, kReleaseNumber, kSaveType
};

// A column element as the plug-in finds it: the first "<NAME>" (exactly, in any letter
// case) after the entry's marker and the first "</NAME>" after that, both before the
// next marker. Positions are offsets in the piece's text.
struct Element {
  bool found = false;
  size_t openLine = 0;
  size_t valueBegin = 0, valueEnd = 0;  // the bytes between the tags
  bool closed = false;                  // false: no "</NAME>" before the entry ends
  size_t attributedLine = 0;            // first "<NAME ...>" with attributes (never read)
  size_t selfClosingLine = 0;           // first "<NAME/>" (never read)
  size_t oddTagBegin = 0, oddTagEnd = 0;  // that first "<NAME ...>" or "<NAME/>" as written
  bool oddTagSpaceOnly = false;           // "<NAME >": white space, no attribute
  size_t attributedAt = 0, selfClosingAt = 0, repeatAt = 0;  // their '<', offsets in the piece's text
  size_t repeatLine = 0;                // a second "<NAME>" in the entry (never read)
};

// A key element: the text after the '>' of "<ROMCRC ...>" up to the next '<'. The
// plug-in matches ">CRC</ROMCRC>", so where that '<' starts "</ROMCRC>" the key's text
// runs from the last '>' before it (an attribute may hold one); a "</ROMCRC>" that closes
// no "<ROMCRC ...>" still makes a key the plug-in finds, from the '>' before it.
// 16 bytes: an entry of nothing but key tags holds one per 8 bytes of text, and a piece
// is at most the 1 GiB limit, so positions and lines fit 32 bits.
struct Key {
  uint32_t line = 0;
  uint32_t begin = 0, end = 0;
  bool closed = false;      // that '<' starts "</ROMCRC>"
  bool inComment = false;   // inside <!-- -->, which the plug-in does not skip
  bool noOpening = false;   // a "</ROMCRC>" without "<ROMCRC ...>" of its own
};

// "<GAME ...>" that is not exactly "<GAME>": no entry begins there for the plug-in.
// A name one slip from GAME with a closing tag of its own further on (<FAME>z</FAME>) is
// an element the list keeps for itself, and none.
struct InexactMarker {
  size_t line = 0;
  std::string_view text;  // as written, up to its '>' when that is near (a quoted '>' is no end)
  bool closed = false;    // text ends with its '>'
  bool misspelt = false;  // <GMAE>, not <GAME ...>
};

// The tag that begins at text[lt] ('<'), read to its '>' past quoted attribute values
// (<TITLE note="a>b">): the offset after that '>', or npos when a '<' or the end of the
// text comes first.
size_t TagEnd(std::string_view text, size_t lt);

struct Range {
  size_t begin = 0, end = 0;
};

struct Entry {
  bool marked = false;          // begins with "<GAME>"; false for the text before the first
  size_t markerLine = 0;
  bool markerInComment = false;
  std::vector<Key> keys;
  std::array<Element, kElements> elements;
  std::vector<InexactMarker> inexactMarkers;
  std::vector<Range> comments;            // comment bodies within this piece
  // <!-- lint-ignore: CODE ... --> comments. One that nothing but white space and
  // comments separates from the next entry marker (or that stands before the first one)
  // belongs to the entry that follows; any other to the entry it stands in. The markers
  // are the plug-in's: a "</GAME>" decides nothing.
  struct Directive {
    size_t line = 0;
    uint64_t silenced = 0;              // a bit per check it names (1 << Check)
    std::vector<std::string> unknown;   // codes no check has, each once, at most kShownUnknown
    size_t moreUnknown = 0;             // and how many more there were
    bool forNext = false;
  };
  static constexpr size_t kShownUnknown = 20;
  std::vector<Directive> directives;
};

// Reads one piece. *inComment carries an open <!-- from one piece to the next.
Entry ReadEntry(const Piece &piece, bool *inComment);

// The first "?>" and the first "UTF-8" (any letter case) in a piece, or npos.
size_t FindDeclarationEnd(std::string_view text);
size_t FindUtf8Name(std::string_view text);

}  // namespace quorvel::probe::lint
