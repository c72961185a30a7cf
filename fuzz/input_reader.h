// input_reader.h - carves typed values from the front of a fuzz input.
//
// Every read succeeds: once the input is used up, reads return zeros and empty strings,
// so any byte sequence is a valid input and the fuzzer never wastes work on rejects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel::fuzz {

class InputReader {
 public:
  InputReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  // A number in [0, count); count must be at least 1.
  size_t Pick(size_t count) { return Byte() % count; }

  // Up to maxLength bytes, the length taken from the input; NUL bytes become 0x01 since
  // the host's strings end at their first NUL.
  std::string Bytes(size_t maxLength) {
    size_t length = Byte() % (maxLength + 1);
    std::string text;
    while (length-- > 0 && pos_ < size_) text += NonNul(data_[pos_++]);
    return text;
  }

  // Everything that is left, NUL bytes replaced as above.
  std::string Rest() {
    std::string text;
    while (pos_ < size_) text += NonNul(data_[pos_++]);
    return text;
  }

  bool Empty() const { return pos_ >= size_; }

 private:
  static char NonNul(uint8_t b) { return static_cast<char>(b == 0 ? 1 : b); }

  const uint8_t *data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace quorvel::fuzz
