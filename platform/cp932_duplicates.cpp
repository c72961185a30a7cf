// cp932_duplicates.cpp - the codes Windows reads as another code's character.
#include "cp932.h"

namespace quorvel::platform {
namespace {

#include "cp932_duplicates.inc"

// A double-byte code's place in the sequence of all codes, where each lead byte has 188
// trail bytes (40..7E, 80..FC): runs of duplicates cross lead bytes (ED FC, EE 40).
int PlaceOf(std::uint16_t code) {
  const int trail = code & 0xFF;
  return (code >> 8) * 188 + trail - 0x40 - (trail > 0x7F);
}

std::uint16_t CodeAt(int place) {
  const int trail = 0x40 + place % 188;
  return static_cast<std::uint16_t>((place / 188) << 8 | (trail + (trail >= 0x7F)));
}

bool IsTrail(int byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

}  // namespace

std::uint16_t Cp932TwinOf(std::uint16_t code) {
  if (code < 0x100 || !IsTrail(code & 0xFF)) return 0;
  const int place = PlaceOf(code);
  for (const Cp932TwinRun &run : kCp932TwinRuns) {
    const int offset = place - PlaceOf(run.first);
    if (offset >= 0 && offset < run.count) return CodeAt(PlaceOf(run.twin) + offset);
  }
  return 0;
}

}  // namespace quorvel::platform
