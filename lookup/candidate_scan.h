// candidate_scan.h - walking the list's candidates for a set of patterns, along the
// fastest path the CPU offers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lookup/scan_probes.h"
#include "lookup/text_search.h"
#include "platform/cpu_record.h"

namespace quorvel::lookup {

// The ways a scan can read the text. Every path gives the same candidates' verdicts.
enum class ScanPath {
  kScalar,  // portable, byte by byte; the reference
  kSse2,    // x86, 16 bytes at a time
  kAvx2,    // x86, 32 bytes at a time
  kAvx512,  // x86, 64 bytes at a time with AVX-512BW
  kChosen,  // what the exports do: SSE2 for a short stretch, then the best the CPU has
};

// Whether this build has the path and this CPU can run it (asks the CPU each time).
bool ScanPathAvailable(ScanPath path);

// The path decisions of one lookup call. Nothing survives the call. The chosen path is
// what the platform's record of the CPU allows (platform/cpu_record.h: a memory read).
// Where that record cannot tell, the CPU itself is asked, at most once per call and only
// once the call's scans have read far enough to repay the question: under a hypervisor
// each cpuid traps, and costs 1.5 us to 12 us on machines of ours.
class ScanContext {
 public:
  explicit ScanContext(ScanPath path = ScanPath::kChosen) : path_(path) {}
  // The chosen path as it would be taken with the given record of the CPU, for tests of
  // the records that this machine's platform does not keep.
  explicit ScanContext(const platform::CpuRecord &record)
      : path_(ScanPath::kChosen), record_(record), recordGiven_(true) {}

  // The path for the next stretch from `at`, and how far it may go (a 64-aligned stop, or
  // null for no limit of its own).
  ScanPath PathFor(const unsigned char *at, const unsigned char **stop);

  // What was read with the interim path before the CPU was asked.
  void Consumed(size_t bytes);

  // How much of a text, from its start, a call takes to be in the L2 cache (a call's
  // first MiB may have stayed there since the last call read it: an entry's eight calls, a
  // short list); the AVX-512 path filters text further out otherwise. Tests set it lower.
  static constexpr size_t kNearBytes = 1 << 20;
  size_t NearBytes() const { return nearBytes_; }
  void SetNearBytes(size_t bytes) { nearBytes_ = bytes; }

 private:
  void Decide();

  ScanPath path_;
  platform::CpuRecord record_;
  bool recordGiven_ = false;
  enum class Stage { kUnread, kInterim, kDecided } stage_ = Stage::kUnread;
  ScanPath interim_ = ScanPath::kScalar;  // the best path known before asking the CPU
  ScanPath best_ = ScanPath::kScalar;
  bool confirmAvx512_ = false;            // the record promises AVX-512 F; BW needs the CPU
  size_t firstStretchLeft_ = 128 * 1024;
  size_t nearBytes_ = kNearBytes;
  // AVX-512 reads about 15 ns per KiB faster than AVX2 here; one trapping cpuid costs up
  // to 9 us under Wine, so it is asked only once a call has read this far.
  static constexpr size_t kAvx512Stretch = 256 * 1024;
};

// Candidates in ascending order, from `from` up to the text's NUL (or until limit: no
// candidate at or past it is returned). The probes may be narrowed between two calls of
// Next (a pattern found or given up): candidates already found for the wider set are still
// returned and simply fail verification.
class CandidateScan {
 public:
  CandidateScan(const char *text, size_t from, const ProbeSet &probes, ScanContext &context,
                size_t limit = kNotFound);

  size_t Next();
  // Narrowing only: the scalar path keeps its table of first bytes, which still lets
  // every candidate of the narrower set through.
  void SetProbes(const ProbeSet &probes) { probes_ = probes; }

 private:
  BlockScan Run();

  const char *text_;
  ProbeSet probes_;
  FirstBytes firstBytes_;  // for the scalar path, made when it first runs
  bool firstBytesValid_ = false;
  ScanContext &context_;
  const unsigned char *limit_;  // null: no limit
  const unsigned char *resume_;
  const unsigned char *block_ = nullptr;
  uint64_t bits_ = 0;
  bool end_ = false;
};

}  // namespace quorvel::lookup
