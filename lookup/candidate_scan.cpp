// candidate_scan.cpp - probes, the portable scan, and the choice of path per stretch.
#include "candidate_scan.h"

#include <algorithm>

#include "lookup/x86/cpu_features.h"
#include "lookup/x86/scan_x86.h"

namespace quorvel::lookup {

namespace {

constexpr unsigned char Folded(char c) {
  return static_cast<unsigned char>(static_cast<unsigned char>(c) | kFoldBit);
}

const unsigned char *AlignDown(const unsigned char *p) {
  return p - (reinterpret_cast<uintptr_t>(p) & 63);
}

const unsigned char *AlignUp(const unsigned char *p) {
  const uintptr_t over = reinterpret_cast<uintptr_t>(p) & 63;
  return over == 0 ? p : p + (64 - over);
}

unsigned LowestBit(uint64_t bits) {
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<unsigned>(__builtin_ctzll(bits));
#else
  unsigned n = 0;
  for (; (bits & 1) == 0; bits >>= 1) ++n;
  return n;
#endif
}

#if defined(__x86_64__) || defined(_M_X64)
constexpr bool kSse2Always = true;  // part of the x86-64 architecture: no need to ask
#else
constexpr bool kSse2Always = false;
#endif

}  // namespace

Probe MakeProbe(std::string_view pattern, size_t thirdAt) {
  // Anchors must lie inside the pattern (a candidate is verified from its first byte, and
  // MatchesAt stops at the NUL) and within reach of the block that holds the position.
  const size_t last = std::min(pattern.size() - 1, kMaxAnchor);
  thirdAt = std::min(thirdAt, last - 1);
  return {Folded(pattern[0]), Folded(pattern[1]), Folded(pattern[thirdAt]),
          Folded(pattern[thirdAt + 1]), static_cast<uint8_t>(thirdAt)};
}

FirstBytes::FirstBytes(const ProbeSet &probes) : marks{} {
  const auto mark = [this](unsigned char folded) {
    marks[folded] = marks[folded & ~kFoldBit] = 1;  // the two bytes that fold to it
  };
  for (int i = 0; i < probes.patternCount; ++i) mark(probes.patterns[i].first);
  if (probes.declaration) {
    mark(Folded('?'));
    mark(Folded('-'));
  }
  marks[0] = 2;  // the NUL
}

BlockScan ScanBlockScalar(const unsigned char *from, const ProbeSet &probes,
                          const FirstBytes &first) {
  // The first two anchors only: the second byte can be read whenever the first is not the
  // NUL, while the third anchor could lie past the end of the text.
  const unsigned char *block = AlignDown(from);
  uint64_t bits = 0;
  for (const unsigned char *p = from; p < block + 64; ++p) {
    const unsigned char m = first.marks[*p];
    if (m == 0) continue;
    if (m == 2) return {BlockScan::kEnd, block, bits, nullptr};
    const unsigned char c = static_cast<unsigned char>(*p | kFoldBit);
    const unsigned char next = static_cast<unsigned char>(p[1] | kFoldBit);
    bool hit = probes.declaration && ((c == Folded('?') && next == Folded('>')) ||
                                      (c == Folded('-') && next == Folded('8')));
    for (int i = 0; i < probes.patternCount; ++i) {
      hit = hit || (c == probes.patterns[i].first && next == probes.patterns[i].second);
    }
    if (hit) bits |= uint64_t{1} << (p - block);
  }
  return {BlockScan::kCandidates, block, bits, block + 64};
}

bool ScanPathAvailable(ScanPath path) {
  switch (path) {
    case ScanPath::kScalar:
    case ScanPath::kChosen:
      return true;
#if QUORVEL_X86
    case ScanPath::kSse2:
      return x86::DetectBaseFeatures().sse2;
    case ScanPath::kAvx2:
      return x86::DetectCpuFeatures().avx2;
    case ScanPath::kAvx512:
      return x86::DetectCpuFeatures().avx512bw;
#endif
    default:
      return false;
  }
}

ScanPath ScanContext::PathFor(const unsigned char *at, const unsigned char **stop) {
  *stop = nullptr;
  if (path_ != ScanPath::kChosen) return path_;
  if (stage_ == Stage::kUnread) Decide();
  if (stage_ == Stage::kInterim) {
    if (firstStretchLeft_ > 0) {
      *stop = AlignDown(at) + firstStretchLeft_;
      return interim_;
    }
#if QUORVEL_X86
    if (confirmAvx512_) {
      best_ = x86::DetectAvx512OnAvx2Cpu() ? ScanPath::kAvx512 : ScanPath::kAvx2;
    } else {
      const x86::CpuFeatures cpu = x86::DetectCpuFeatures();
      best_ = cpu.avx512bw ? ScanPath::kAvx512 : cpu.avx2 ? ScanPath::kAvx2 : ScanPath::kSse2;
    }
#endif
    stage_ = Stage::kDecided;
  }
  return best_;
}

void ScanContext::Decide() {
  stage_ = Stage::kDecided;
#if QUORVEL_X86
  const platform::CpuRecord record = recordGiven_ ? record_ : platform::ReadCpuRecord();
  // Only a CPU from before 2001 lacks SSE2, and the record says so reliably on every
  // Windows since XP; where there is no record, the CPU is asked (one cpuid).
  const bool sse2 = kSse2Always || record.sse2 || x86::DetectBaseFeatures().sse2;
  if (!sse2) {
    best_ = ScanPath::kScalar;
    return;
  }
  if (!record.complete) {
    interim_ = ScanPath::kSse2;
    stage_ = Stage::kInterim;
    return;
  }
  if (record.avx2 && !record.avx512bwKnown) {
    // Windows' record names AVX-512 F at best, and Wine's not even that: whether the CPU
    // has AVX-512BW takes one cpuid, asked once the call has read far enough with AVX2.
    interim_ = ScanPath::kAvx2;
    confirmAvx512_ = true;
    firstStretchLeft_ = kAvx512Stretch;
    stage_ = Stage::kInterim;
    return;
  }
  best_ = record.avx512 ? ScanPath::kAvx512 : record.avx2 ? ScanPath::kAvx2 : ScanPath::kSse2;
#endif
}

void ScanContext::Consumed(size_t bytes) {
  if (stage_ == Stage::kInterim) firstStretchLeft_ -= std::min(bytes, firstStretchLeft_);
}

CandidateScan::CandidateScan(const char *text, size_t from, const ProbeSet &probes,
                             ScanContext &context, size_t limit)
    : text_(text),
      probes_(probes),
      context_(context),
      limit_(limit == kNotFound ? nullptr : reinterpret_cast<const unsigned char *>(text) + limit),
      resume_(reinterpret_cast<const unsigned char *>(text) + from) {
  if (limit_ != nullptr && limit_ <= resume_) end_ = true;
}

BlockScan CandidateScan::Run() {
  probes_.farFrom = reinterpret_cast<uintptr_t>(text_) + context_.NearBytes();
  const unsigned char *stop = nullptr;
  const ScanPath path = context_.PathFor(resume_, &stop);
  if (limit_ != nullptr) {
    const unsigned char *limitStop = AlignUp(limit_);
    if (stop == nullptr || limitStop < stop) stop = limitStop;
  }
  BlockScan r;
  switch (path) {
#if QUORVEL_X86
    case ScanPath::kSse2:
      r = x86::ScanSse2(resume_, stop, probes_);
      break;
    case ScanPath::kAvx2:
      r = x86::ScanAvx2(resume_, stop, probes_);
      break;
    case ScanPath::kAvx512:
      r = x86::ScanAvx512(resume_, stop, probes_);
      break;
#endif
    default:
      if (!firstBytesValid_) {
        firstBytes_ = FirstBytes(probes_);
        firstBytesValid_ = true;
      }
      r = ScanBlockScalar(resume_, probes_, firstBytes_);
      break;
  }
  const unsigned char *reached = r.state == BlockScan::kEnd ? r.block + 64 : r.resume;
  context_.Consumed(static_cast<size_t>(AlignUp(reached) - AlignDown(resume_)));
  return r;
}

size_t CandidateScan::Next() {
  for (;;) {
    if (bits_ != 0) {
      const unsigned char *p = block_ + LowestBit(bits_);
      bits_ &= bits_ - 1;
      if (limit_ != nullptr && p >= limit_) {
        bits_ = 0;
        end_ = true;
        return kNotFound;
      }
      return static_cast<size_t>(p - reinterpret_cast<const unsigned char *>(text_));
    }
    if (end_) return kNotFound;
    const BlockScan r = Run();
    switch (r.state) {
      case BlockScan::kCandidates:
        block_ = r.block;
        bits_ = r.bits;
        resume_ = r.resume;
        if (limit_ != nullptr && resume_ >= limit_) end_ = true;  // after these bits
        break;
      case BlockScan::kEnd:
        block_ = r.block;
        bits_ = r.bits;
        end_ = true;
        break;
      case BlockScan::kStopped:
        resume_ = r.resume;
        if (limit_ != nullptr && resume_ >= limit_) end_ = true;
        break;
    }
  }
}

}  // namespace quorvel::lookup
