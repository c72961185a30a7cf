// byte_spill.cpp - memory first, a scratch file that leaves nothing behind after.
#include "fix/byte_spill.h"

#include <algorithm>
#include <utility>

#include "fix/temporary_files.h"

namespace quorvel::probe::fix {
namespace {

bool SeekTo(std::FILE *file, uint64_t offset) {
#if defined(_WIN32)
  return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace

ByteSpill::~ByteSpill() {
  if (file_ != nullptr) std::fclose(file_);
}

ByteSpill::ByteSpill(ByteSpill &&other) noexcept { *this = std::move(other); }

ByteSpill &ByteSpill::operator=(ByteSpill &&other) noexcept {
  if (this == &other) return *this;
  if (file_ != nullptr) std::fclose(file_);
  memory_ = std::move(other.memory_);
  file_ = std::exchange(other.file_, nullptr);
  size_ = std::exchange(other.size_, 0);
  inFile_ = std::exchange(other.inFile_, 0);
  last_ = std::exchange(other.last_, '\0');
  failed_ = std::exchange(other.failed_, false);
  other.memory_.clear();
  return *this;
}

void ByteSpill::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  size_ += bytes.size();
  last_ = bytes.back();
  const size_t room = memory_.size() < kInMemory ? kInMemory - memory_.size() : 0;
  if (bytes.size() <= room && inFile_ == 0) {
    memory_.append(bytes);
    return;
  }
  if (inFile_ == 0) {
    memory_.append(bytes.substr(0, room));
    bytes.remove_prefix(room);
  }
  if (file_ == nullptr) file_ = OpenScratch();
  if (file_ == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  inFile_ += bytes.size();
}

void ByteSpill::ForEachBlock(const std::function<void(std::string_view)> &take) {
  if (!memory_.empty()) take(memory_);
  if (inFile_ == 0 || file_ == nullptr || failed_) return;
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
    failed_ = true;
    return;
  }
  std::string block(size_t{1} << 16, '\0');
  uint64_t left = inFile_;
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
    const size_t got = std::fread(&block[0], 1, want, file_);
    if (got == 0) {
      failed_ = true;
      break;
    }
    take(std::string_view(block.data(), got));
    left -= got;
  }
  // Appending goes on after the bytes held (a file used before Clear may hold more).
  if (!SeekTo(file_, inFile_)) failed_ = true;
}

void ByteSpill::Clear() {
  memory_.clear();
  size_ = inFile_ = 0;
  last_ = '\0';
  if (file_ != nullptr && std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
}

}  // namespace quorvel::probe::fix
