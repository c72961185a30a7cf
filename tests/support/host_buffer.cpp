// host_buffer.cpp - the watched host buffer and the call helpers built on it.
#include "host_buffer.h"

#include <algorithm>

namespace quorvel::test {

// Even outSize 0 or a negative size allocates one byte plus the canaries, all kFill.
HostBuffer::HostBuffer(int32_t outSize)
    : outSize_(outSize),
      bytes_(static_cast<size_t>(std::max(outSize, 1)) + kCanaryBytes, kFill),
      pointer_(reinterpret_cast<char *>(bytes_.data())) {}

std::string HostBuffer::Text() const {
  // A negative outSize reads as 0, so the text is empty. The NUL search never reaches the
  // canaries.
  const size_t limit = static_cast<size_t>(std::max(outSize_, 0));
  const auto begin = bytes_.begin();
  const auto end = std::find(begin, begin + limit, 0);
  return std::string(begin, end);
}

bool HostBuffer::Untouched() const {
  return std::all_of(bytes_.begin(), bytes_.end(), [](unsigned char b) { return b == kFill; });
}

// When outSize is zero or negative the single allocated byte lies outside the canaries; Untouched
// covers it.
bool HostBuffer::CanariesIntact() const {
  return std::all_of(bytes_.end() - kCanaryBytes, bytes_.end(),
                     [](unsigned char b) { return b == kFill; });
}

namespace {
Call Observe(int32_t result, const HostBuffer &buffer) {
  return {result, buffer.Text(), buffer.Untouched(), buffer.CanariesIntact()};
}
}  // namespace

Call CallGetter(QuorvelFieldGetter getter, const std::string &list, const char *crc,
                int32_t crcKind, int32_t outSize) {
  HostBuffer buffer(outSize);
  // The getter receives the address of the buffer's pointer, as a host passes it.
  const int32_t result = getter(list.c_str(), crc, crcKind, buffer.out(), outSize);
  return Observe(result, buffer);
}

Call CallString(QuorvelStringGetter getter, int32_t outSize) {
  HostBuffer buffer(outSize);
  const int32_t result = getter(buffer.out(), outSize);
  return Observe(result, buffer);
}

std::string CheckCopyRule(const Call &call, int32_t outSize) {
  if (!call.canariesIntact) return "wrote past outSize";
  // A negative result or a size query must leave every byte at kFill.
  if ((call.result < 0 || outSize <= 0) && !call.untouched) return "wrote on a negative result or size query";
  if (call.result >= 0 && outSize > 0) {
    // The fetch must leave room for the NUL. Text stops at the first NUL within outSize, so a
    // missing terminator reads as outSize bytes and fails the length check.
    if (call.result > outSize - 1) return "result larger than outSize - 1";
    if (static_cast<int32_t>(call.text.size()) != call.result) return "text length differs from result";
  }
  return "";
}

}  // namespace quorvel::test
