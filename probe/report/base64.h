// base64.h - bytes as base64 (RFC 4648, with padding), written a block at a time so that
// a list of many megabytes is embedded in the page without a second copy of it.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::probe::report {

class Base64Writer {
 public:
  // Appends the encoding of `bytes` to *out; up to two bytes wait for the next call.
  void Add(std::string_view bytes, std::string *out);
  // The waiting bytes and the padding.
  void Finish(std::string *out);

 private:
  unsigned char held_[2] = {};
  size_t count_ = 0;
};

std::string Base64(std::string_view bytes);

}  // namespace quorvel::probe::report
