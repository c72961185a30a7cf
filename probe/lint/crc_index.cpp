// crc_index.cpp - a sorted array: 12 bytes a key, no pointers.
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

void CrcIndex::Add(uint64_t key, size_t line, bool inComment) {
  records_.push_back({ValueOf(key), static_cast<uint32_t>(line),
                      static_cast<uint8_t>(DigitsOf(key) | (inComment ? 0x80 : 0))});
}

void CrcIndex::Seal() {
  // Added in line order; a stable sort keeps the first holder of a key first.
  std::stable_sort(records_.begin(), records_.end(), [](const Record &a, const Record &b) {
    return std::make_tuple(a.value, a.digitsAndComment & 0xF) <
           std::make_tuple(b.value, b.digitsAndComment & 0xF);
  });
  records_.shrink_to_fit();
}

std::optional<CrcHolder> CrcIndex::First(uint64_t key) const {
  const uint32_t value = ValueOf(key);
  const int digits = DigitsOf(key);
  const auto it = std::lower_bound(records_.begin(), records_.end(), std::make_pair(value, digits),
                                   [](const Record &r, const std::pair<uint32_t, int> &k) {
                                     return std::make_pair(r.value, r.digitsAndComment & 0xF) < k;
                                   });
  if (it == records_.end() || it->value != value || (it->digitsAndComment & 0xF) != digits) {
    return std::nullopt;
  }
  return CrcHolder{it->line, (it->digitsAndComment & 0x80) != 0};
}

std::optional<CrcHolder> CrcIndex::FirstPadded(uint64_t key) const {
  if (DigitsOf(key) >= 8) return std::nullopt;
  return First((static_cast<uint64_t>(ValueOf(key)) << 4) | 8);
}

}  // namespace quorvel::probe::lint
