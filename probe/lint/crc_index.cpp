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
  if (blocks_.empty() || blocks_.back().records.size() == kBlockRecords ||
      line - blocks_.back().firstLine >= (size_t{1} << kLineBits)) {
    blocks_.push_back({line, added_, {}});
  }
  Block &block = blocks_.back();
  const auto relative = static_cast<uint32_t>(line - block.firstLine);
  block.records.push_back({ValueOf(key), (relative << 5) | (inComment ? kCommentFlag : 0) | DigitsOf(key)});
  ++added_;
}

void CrcIndex::Seal() {
  later_.assign((added_ + 63) / 64, 0);
  std::vector<uint32_t> order;
  for (size_t b = 0; b < blocks_.size(); ++b) {
    std::vector<Record> &records = blocks_[b].records;
    records.shrink_to_fit();
    // Which keys are not the first to hold their CRC: within the block by their order in
    // the text, across blocks by the blocks before (sorted already).
    order.resize(records.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    auto same = [&](uint32_t i, uint32_t j) {
      return records[i].value == records[j].value &&
             DigitsOfRecord(records[i].lineAndFlags) == DigitsOfRecord(records[j].lineAndFlags);
    };
    std::sort(order.begin(), order.end(), [&](uint32_t i, uint32_t j) {
      return std::make_tuple(records[i].value, DigitsOfRecord(records[i].lineAndFlags), i) <
             std::make_tuple(records[j].value, DigitsOfRecord(records[j].lineAndFlags), j);
    });
    for (size_t k = 0; k < order.size(); ++k) {
      const Record &r = records[order[k]];
      const bool later = (k > 0 && same(order[k - 1], order[k])) ||
                         FirstIn(r.value, DigitsOfRecord(r.lineAndFlags), b).has_value();
      const size_t n = blocks_[b].firstKey + order[k];
      if (later) later_[n / 64] |= uint64_t{1} << (n % 64);
    }
    // By value and digits, then line: the first holder of a key comes first in its block.
    std::sort(records.begin(), records.end(), [](const Record &a, const Record &c) {
      return std::make_tuple(a.value, DigitsOfRecord(a.lineAndFlags), a.lineAndFlags >> 5) <
             std::make_tuple(c.value, DigitsOfRecord(c.lineAndFlags), c.lineAndFlags >> 5);
    });
  }
  order.clear();
  order.shrink_to_fit();
}

std::optional<CrcHolder> CrcIndex::FirstIn(uint32_t value, uint32_t digits, size_t blocks) const {
  for (size_t b = 0; b < blocks; ++b) {
    const std::vector<Record> &records = blocks_[b].records;
    const auto it = std::lower_bound(records.begin(), records.end(), std::make_pair(value, digits),
                                     [](const Record &r, const std::pair<uint32_t, uint32_t> &k) {
                                       return std::make_pair(r.value, DigitsOfRecord(r.lineAndFlags)) < k;
                                     });
    if (it != records.end() && it->value == value && DigitsOfRecord(it->lineAndFlags) == digits) {
      return CrcHolder{blocks_[b].firstLine + (it->lineAndFlags >> 5), (it->lineAndFlags & kCommentFlag) != 0};
    }
  }
  return std::nullopt;
}

std::optional<CrcHolder> CrcIndex::First(uint64_t key) const {
  return FirstIn(ValueOf(key), DigitsOf(key), blocks_.size());
}

std::optional<CrcHolder> CrcIndex::FirstPadded(uint64_t key) const {
  if (DigitsOf(key) >= 8) return std::nullopt;
  return First((static_cast<uint64_t>(ValueOf(key)) << 4) | 8);
}

}  // namespace quorvel::probe::lint
