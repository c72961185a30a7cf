// byte_spill.h - bytes held in memory while they are few, in a scratch file beyond.
//
// The diff of a list written on one line, or of a list whose every line changes, is as
// large as the list: its hunks are kept here until their line counts are known, so that
// memory stays bounded whatever the shape of the list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel::probe::fix {

class ByteSpill {
 public:
  static constexpr size_t kInMemory = size_t{1} << 20;

  ByteSpill() = default;
  ~ByteSpill();
  ByteSpill(ByteSpill &&other) noexcept;
  ByteSpill &operator=(ByteSpill &&other) noexcept;
  ByteSpill(const ByteSpill &) = delete;
  ByteSpill &operator=(const ByteSpill &) = delete;

  void Append(std::string_view bytes);
  void Append(char byte) { Append(std::string_view(&byte, 1)); }
  // Hands the bytes over in order, in blocks.
  void ForEachBlock(const std::function<void(std::string_view)> &take);
  void AppendTo(ByteSpill &other) {
    ForEachBlock([&other](std::string_view block) { other.Append(block); });
  }
  void Clear();
  uint64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The last byte, or '\0' when empty.
  char back() const { return last_; }
  // Whether a scratch file was needed and could not be made or written.
  bool failed() const { return failed_; }

 private:
  std::string memory_;
  std::FILE *file_ = nullptr;  // the bytes past memory_
  uint64_t size_ = 0, inFile_ = 0;
  char last_ = '\0';
  bool failed_ = false;
};

}  // namespace quorvel::probe::fix
