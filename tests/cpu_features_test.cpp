// cpu_features_test.cpp - what detection concludes from the CPU's and the OS's answers.
//
// A CPU is played from a table, so the cases that no machine here has can be put: a
// highest leaf capped below 7 by a BIOS setting or a hypervisor, an OS that does not save
// the YMM or ZMM registers. Claiming a set that cannot run kills the host with an illegal
// instruction, so every case checks that nothing is claimed beyond what is proven.
#include <gtest/gtest.h>

#include <cstdint>

#include "lookup/x86/cpu_features.h"

namespace quorvel::lookup::x86 {
namespace {

constexpr uint32_t kSse2 = 1u << 26;      // leaf 1 edx
constexpr uint32_t kOsxsave = 1u << 27;   // leaf 1 ecx
constexpr uint32_t kAvx = 1u << 28;       // leaf 1 ecx
constexpr uint32_t kAvx2 = 1u << 5;       // leaf 7 ebx
constexpr uint32_t kAvx512f = 1u << 16;   // leaf 7 ebx
constexpr uint32_t kAvx512bw = 1u << 30;  // leaf 7 ebx

struct Answers {
  const char *what;
  uint32_t highestLeaf;
  uint32_t leaf1Ecx, leaf1Edx;
  uint32_t leaf7Ebx;
  uint64_t xcr0;
  CpuFeatures expected;
};

// Answers from the table; asking for a leaf above the highest gets what a real CPU gives,
// the highest leaf's answer, here one with every leaf 7 bit set to tempt a wrong claim.
class TableCpu final : public CpuQuestions {
 public:
  explicit TableCpu(const Answers &a) : a_(a) {}
  CpuidLeaf Cpuid(uint32_t leaf) override {
    leaves |= 1u << leaf;
    if (leaf > a_.highestLeaf) return {0, ~0u, ~0u, ~0u};
    switch (leaf) {
      case 0: return {a_.highestLeaf, 0x756E6547, 0x6C65746E, 0x49656E69};
      case 1: return {0, 0, a_.leaf1Ecx, a_.leaf1Edx};
      case 7: return {0, a_.leaf7Ebx, 0, 0};
      default: return {};
    }
  }
  uint64_t Xgetbv0() override {
    xgetbvAsked = true;
    return a_.xcr0;
  }
  uint32_t leaves = 0;
  bool xgetbvAsked = false;

 private:
  const Answers &a_;
};

constexpr uint32_t kAllLeaf7 = kAvx2 | kAvx512f | kAvx512bw;

const Answers kTable[] = {
    {"a modern CPU and OS", 0x1F, kOsxsave | kAvx, kSse2, kAllLeaf7, 0xE7, {true, true, true, true}},
    {"AVX2 but no AVX-512", 0x16, kOsxsave | kAvx, kSse2, kAvx2, 0x7, {true, true, true, false}},
    {"highest leaf capped at 6", 6, kOsxsave | kAvx, kSse2, kAllLeaf7, 0xE7, {true, true, false, false}},
    {"highest leaf capped at 1", 1, kOsxsave | kAvx, kSse2, kAllLeaf7, 0xE7, {true, true, false, false}},
    {"AVX without the OS saving YMM", 0x1F, kOsxsave | kAvx, kSse2, kAllLeaf7, 0x3, {true, false, false, false}},
    {"AVX without XSAVE enabled by the OS", 0x1F, kAvx, kSse2, kAllLeaf7, 0xE7, {true, false, false, false}},
    {"AVX2 claimed without AVX", 0x1F, kOsxsave, kSse2, kAllLeaf7, 0xE7, {true, false, false, false}},
    {"AVX-512 bits, OS saves YMM only", 0x1F, kOsxsave | kAvx, kSse2, kAllLeaf7, 0x7, {true, true, true, false}},
    {"AVX-512 bits, opmask saved but not ZMM", 0x1F, kOsxsave | kAvx, kSse2, kAllLeaf7, 0x27, {true, true, true, false}},
    {"AVX-512 F without BW", 0x1F, kOsxsave | kAvx, kSse2, kAvx2 | kAvx512f, 0xE7, {true, true, true, false}},
    {"a CPU without SSE2", 1, 0, 0, 0, 0, {false, false, false, false}},
};

TEST(CpuFeatures, ClaimsOnlyWhatTheCpuAndTheOsBothAllow) {
  for (const Answers &a : kTable) {
    TableCpu cpu(a);
    const CpuFeatures f = DetectAll(cpu);
    EXPECT_EQ(f.sse2, a.expected.sse2) << a.what;
    EXPECT_EQ(f.avx, a.expected.avx) << a.what;
    EXPECT_EQ(f.avx2, a.expected.avx2) << a.what;
    EXPECT_EQ(f.avx512bw, a.expected.avx512bw) << a.what;
    // Leaf 7 is read only where the CPU has it; xgetbv faults unless the OS enabled XSAVE.
    if (a.highestLeaf < 7) {
      EXPECT_EQ(cpu.leaves & (1u << 7), 0u) << a.what;
    }
    if ((a.leaf1Ecx & kOsxsave) == 0) {
      EXPECT_FALSE(cpu.xgetbvAsked) << a.what;
    }
  }
}

TEST(CpuFeatures, TheBaseQuestionAsksLeafOneAlone) {
  TableCpu cpu(kTable[0]);
  const CpuFeatures f = DetectBase(cpu);
  EXPECT_TRUE(f.sse2);
  EXPECT_TRUE(f.avx);
  EXPECT_FALSE(f.avx2);  // not asked
  EXPECT_EQ(cpu.leaves, 1u << 1);
}

// Where the OS's record already proves AVX2, AVX-512BW costs one question: leaf 7.
TEST(CpuFeatures, AvxFiveTwelveOnAnAvx2CpuAsksLeafSevenAlone) {
  struct Row {
    const char *what;
    uint32_t leaf7Ebx;
    uint64_t xcr0;
    bool expected;
  };
  const Row rows[] = {
      {"AVX-512 F and BW, ZMM saved", kAllLeaf7, 0xE7, true},
      {"AVX-512 F and BW, YMM saved only", kAllLeaf7, 0x7, false},
      {"AVX-512 F without BW", kAvx2 | kAvx512f, 0xE7, false},
      {"AVX2 only", kAvx2, 0xE7, false},
  };
  for (const Row &r : rows) {
    const Answers a{r.what, 0x1F, kOsxsave | kAvx, kSse2, r.leaf7Ebx, r.xcr0, {}};
    TableCpu cpu(a);
    EXPECT_EQ(DetectAvx512GivenAvx2(cpu), r.expected) << r.what;
    EXPECT_EQ(cpu.leaves, 1u << 7) << r.what;
  }
}

}  // namespace
}  // namespace quorvel::lookup::x86
