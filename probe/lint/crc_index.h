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
  uint32_t line = 0;        // of the key element
  bool inComment = false;   // the key stands inside <!-- -->
};

class CrcIndex {
 public:
  static constexpr uint32_t kLineBits = 27;
  // The key's text as a CRC of 1 to 8 hexadecimal digits (any letter case), or nothing.
  static std::optional<uint64_t> KeyOf(std::string_view crc);

  void Add(uint64_t key, size_t line, bool inComment);
  // After the last Add, before the first Find.
  void Seal();

  // The first key element (in the text) that holds exactly this CRC.
  std::optional<CrcHolder> First(uint64_t key) const;
  // The first key element that holds the 8-digit padded form of this CRC, if the CRC is
  // shorter than 8 digits.
  std::optional<CrcHolder> FirstPadded(uint64_t key) const;

  size_t size() const { return added_; }

  // The line as the index keeps it: past 2^27 - 1 (a list of more than 134 million
  // lines) every line is kept as that last one.
  static uint32_t IndexedLine(size_t line) {
    return static_cast<uint32_t>(line < (size_t{1} << kLineBits) ? line : (size_t{1} << kLineBits) - 1);
  }

 private:
  // 8 bytes a key: the value, then the line (27 bits), whether it is in a comment and
  // the number of digits (1 to 8).
  struct Record {
    uint32_t value;
    uint32_t lineAndFlags;
  };
  // Blocks of about a million keys, each sorted on its own once the list is read: no
  // block is ever copied into a bigger one, so the peak stays at the keys themselves.
  // Blocks follow the text, so the first block that holds a key holds its first holder.
  static constexpr size_t kBlockRecords = 1 << 20;
  std::vector<std::vector<Record>> blocks_;
  size_t added_ = 0;
};

}  // namespace quorvel::probe::lint
