// crc_index.h - every CRC of the list, 8 bytes each, to tell which entry the host finds.
//
// The host asks for a CRC as it computed it and the plug-in finds the first key that
// holds its form padded to 8 digits, else the first that holds it as asked. So an entry
// is never shown when an earlier entry holds the same CRC, or when any entry holds the
// padded form of its CRC (1234 and 00001234: asking for 1234 finds 00001234 wherever it
// stands). Only keys of 1 to 8 hexadecimal digits are indexed: no host asks for others.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel::probe::lint {

struct CrcHolder {
  size_t line = 0;          // of the key element
  bool inComment = false;   // the key stands inside <!-- -->
};

class CrcIndex {
 public:
  static constexpr uint32_t kLineBits = 27;
  // The key's text as a CRC of 1 to 8 hexadecimal digits (any letter case), or nothing.
  static std::optional<uint64_t> KeyOf(std::string_view crc);

  // Keys are added in the order of the text; the n-th Add is key number n.
  void Add(uint64_t key, size_t line, bool inComment);
  // After the last Add, before the first Find.
  void Seal();

  // The first key element (in the text) that holds exactly this CRC.
  std::optional<CrcHolder> First(uint64_t key) const;
  // The first key element that holds the 8-digit padded form of this CRC, if the CRC is
  // shorter than 8 digits.
  std::optional<CrcHolder> FirstPadded(uint64_t key) const;
  // Whether key number n is the first in the text to hold its CRC: a twin on the same
  // line (a list on one line) is told from its holder by this, as lines cannot.
  bool IsFirstHolder(size_t n) const { return (later_[n / 64] >> (n % 64) & 1) == 0; }

  size_t size() const { return added_; }

 private:
  // 8 bytes a key: the value, then the line counted from the block's first line (27
  // bits), whether it is in a comment and the number of digits (1 to 8).
  struct Record {
    uint32_t value;
    uint32_t lineAndFlags;
  };
  // Blocks of about a million keys, each sorted on its own once the list is read: no
  // block is ever copied into a bigger one, so the peak stays at the keys themselves.
  // Blocks follow the text, so the first block that holds a key holds its first holder.
  // A block spans fewer than 2^27 lines, so every line is kept exactly (a 1 GiB list has
  // up to 2^30 of them).
  struct Block {
    size_t firstLine = 0;
    size_t firstKey = 0;  // the number of the block's first key
    std::vector<Record> records;
  };
  static constexpr size_t kBlockRecords = 1 << 20;
  std::optional<CrcHolder> FirstIn(uint32_t value, uint32_t digits, size_t blocks) const;
  std::vector<Block> blocks_;
  std::vector<uint64_t> later_;  // a bit per key: not the first holder of its CRC
  size_t added_ = 0;
};

}  // namespace quorvel::probe::lint
