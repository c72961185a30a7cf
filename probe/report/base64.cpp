// base64.cpp - three bytes to four characters.
#include "report/base64.h"

namespace quorvel::probe::report {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void Group(const unsigned char *b, size_t n, std::string *out) {
  const unsigned value = unsigned{b[0]} << 16 | (n > 1 ? unsigned{b[1]} << 8 : 0) | (n > 2 ? b[2] : 0);
  out->push_back(kAlphabet[value >> 18 & 63]);
  out->push_back(kAlphabet[value >> 12 & 63]);
  out->push_back(n > 1 ? kAlphabet[value >> 6 & 63] : '=');
  out->push_back(n > 2 ? kAlphabet[value & 63] : '=');
}

}  // namespace

void Base64Writer::Add(std::string_view bytes, std::string *out) {
  size_t i = 0;
  while (count_ > 0 && count_ < 3 && i < bytes.size()) {
    if (count_ == 2) {
      const unsigned char group[3] = {held_[0], held_[1], static_cast<unsigned char>(bytes[i++])};
      Group(group, 3, out);
      count_ = 0;
    } else {
      held_[count_++] = static_cast<unsigned char>(bytes[i++]);
    }
  }
  for (; i + 3 <= bytes.size(); i += 3) Group(reinterpret_cast<const unsigned char *>(bytes.data() + i), 3, out);
  for (; i < bytes.size(); ++i) held_[count_++] = static_cast<unsigned char>(bytes[i]);
}

void Base64Writer::Finish(std::string *out) {
  if (count_ > 0) Group(held_, count_, out);
  count_ = 0;
}

std::string Base64(std::string_view bytes) {
  std::string out;
  Base64Writer writer;
  writer.Add(bytes, &out);
  writer.Finish(&out);
  return out;
}

}  // namespace quorvel::probe::report
