// alloc_failure_test.cpp - memory that cannot be had. Every allocation from the Nth on
// fails, for every N up to what a call needs: each export must then answer NoValue,
// write nothing and leak nothing (or succeed unchanged if it needed fewer).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "quorvel.h"
#include "tests/support/game_list.h"
#include "tests/support/host_buffer.h"
#include "tests/support/japanese.h"

namespace {
std::atomic<bool> armed{false};
std::atomic<long> allowed{0};
std::atomic<long> live{0};
}  // namespace

void *operator new(std::size_t size) {
  if (armed.load() && allowed.fetch_sub(1) <= 0) throw std::bad_alloc();
  void *p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  ++live;
  return p;
}
void operator delete(void *p) noexcept {
  if (p == nullptr) return;
  --live;
  std::free(p);
}
void operator delete(void *p, std::size_t) noexcept { operator delete(p); }

namespace quorvel::test {
namespace {

const std::string kList = GameList(
    {Game("12345678", {{"TITLE", std::string("A&amp;B ") + jp::kNihongoUtf8},
                       {"PUBLISHER", "Maker"},
                       {"SOURCEROM", "Genre"},
                       {"IM2CRC", std::string("1,980") + jp::kYenUtf8},
                       {"IM1CRC", std::string("2005") + jp::kYearUtf8 + "3" + jp::kMonthUtf8},
                       {"LOCATION", "7"},
                       {"RELEASENUMBER", "12"},
                       {"SAVETYPE", "1999"}})});

struct Export {
  const char *name;
  QuorvelFieldGetter getter;
};

TEST(AllocationFailure, EveryExportAnswersNoValueAndLeaksNothing) {
  const Export exports[] = {{"GetTitle", GetTitle},       {"GetMaker", GetMaker},
                            {"GetGenre", GetGenre},       {"GetPrice", GetPrice},
                            {"GetSaleDate", GetSaleDate}, {"GetCountry", GetCountry},
                            {"GetImgNum", GetImgNum},     {"GetYear", GetYear}};
  for (const Export &e : exports) {
    for (int32_t outSize : {0, 64}) {
      SCOPED_TRACE(std::string(e.name) + " outSize " + std::to_string(outSize));
      HostBuffer reference(outSize);
      const int32_t expected = e.getter(kList.c_str(), "12345678", 0, reference.out(), outSize);
      ASSERT_GE(expected, 0);
      for (long budget = 0;; ++budget) {
        HostBuffer buffer(outSize);
        const long before = live.load();
        allowed = budget;
        armed = true;
        const int32_t result = e.getter(kList.c_str(), "12345678", 0, buffer.out(), outSize);
        armed = false;
        EXPECT_EQ(live.load(), before) << "leak with " << budget << " allocations allowed";
        if (result == expected) break;  // needed no more than this
        ASSERT_EQ(result, QUORVEL_NO_VALUE) << budget;
        ASSERT_TRUE(buffer.Untouched()) << budget;
        ASSERT_LT(budget, 100) << "a call should not need this many allocations";
      }
    }
  }
}

}  // namespace
}  // namespace quorvel::test
