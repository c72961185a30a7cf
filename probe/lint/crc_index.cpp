// crc_index.cpp - a sorted array: 8 bytes a key, no pointers.
#include "lint/crc_index.h"

#include <algorithm>
#include <tuple>

namespace quorvel::probe::lint {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The key packs the value and the number of digits: "1234" and "01234" are different
// texts to the plug-in.
uint32_t ValueOf(uint64_t key) { return static_cast<uint32_t>(key >> 4); }
uint8_t DigitsOf(uint64_t key) { return static_cast<uint8_t>(key & 0xF); }

}  // namespace

std::optional<uint64_t> CrcIndex::KeyOf(std::string_view crc) {
  if (crc.empty() || crc.size() > 8) return std::nullopt;
  uint64_t value = 0;
  for (char c : crc) {
    const int digit = HexValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(digit);
  }
  return (value << 4) | crc.size();
}

namespace {
constexpr uint32_t kCommentFlag = 0x10;
uint32_t DigitsOfRecord(uint32_t lineAndFlags) { return lineAndFlags & 0xF; }
}  // namespace

void CrcIndex::Add(uint64_t key, size_t line, bool inComment) {
  if (blocks_.empty() || blocks_.back().size() == kBlockRecords) blocks_.emplace_back();
  const uint32_t clamped = IndexedLine(line);
  blocks_.back().push_back({ValueOf(key), (clamped << 5) | (inComment ? kCommentFlag : 0) | DigitsOf(key)});
  ++added_;
}

void CrcIndex::Seal() {
  // By value and digits, then line: the first holder of a key comes first in its block.
  for (std::vector<Record> &block : blocks_) {
    block.shrink_to_fit();
    std::sort(block.begin(), block.end(), [](const Record &a, const Record &b) {
      return std::make_tuple(a.value, DigitsOfRecord(a.lineAndFlags), a.lineAndFlags >> 5) <
             std::make_tuple(b.value, DigitsOfRecord(b.lineAndFlags), b.lineAndFlags >> 5);
    });
  }
}

std::optional<CrcHolder> CrcIndex::First(uint64_t key) const {
  const uint32_t value = ValueOf(key);
  const uint32_t digits = DigitsOf(key);
  for (const std::vector<Record> &block : blocks_) {
    const auto it = std::lower_bound(block.begin(), block.end(), std::make_pair(value, digits),
                                     [](const Record &r, const std::pair<uint32_t, uint32_t> &k) {
                                       return std::make_pair(r.value, DigitsOfRecord(r.lineAndFlags)) < k;
                                     });
    if (it != block.end() && it->value == value && DigitsOfRecord(it->lineAndFlags) == digits) {
      return CrcHolder{it->lineAndFlags >> 5, (it->lineAndFlags & kCommentFlag) != 0};
    }
  }
  return std::nullopt;
}

std::optional<CrcHolder> CrcIndex::FirstPadded(uint64_t key) const {
  if (DigitsOf(key) >= 8) return std::nullopt;
  return First((static_cast<uint64_t>(ValueOf(key)) << 4) | 8);
}

}  // namespace quorvel::probe::lint
