// concurrency_test.cpp - many threads calling every export of both libraries on the same
// list at once must get exactly what one thread gets.
//
// The exports keep no state, so any shared or static scratch data would show up here as
// a wrong byte (and under ThreadSanitizer as a race). Natively the threads are
// std::thread; on Windows they are made with CreateThread, as a host would make them.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <thread>
#endif

#include "tests/support/game_list.h"
#include "tests/support/japanese.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 40;

#if defined(_WIN32)
struct Start {
  const std::function<void(int)> *body;
  int index;
};

// A thread routine must be WINAPI (stdcall on i386); a lambda converts only to cdecl.
DWORD WINAPI StartThread(LPVOID p) {
  const Start *start = static_cast<const Start *>(p);
  (*start->body)(start->index);
  return 0;
}
#endif

// Runs body(i) on kThreads threads, all started before any is waited for.
void RunThreads(const std::function<void(int)> &body) {
#if defined(_WIN32)
  std::vector<Start> starts(kThreads);
  std::vector<HANDLE> handles;
  for (int i = 0; i < kThreads; ++i) {
    starts[i] = {&body, i};
    HANDLE handle = CreateThread(nullptr, 0, StartThread, &starts[i], 0, nullptr);
    ASSERT_NE(handle, nullptr);
    handles.push_back(handle);
  }
  WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, INFINITE);
  for (HANDLE handle : handles) CloseHandle(handle);
#else
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back(body, i);
  for (std::thread &thread : threads) thread.join();
#endif
}

// One call and what it gave: the result and the whole buffer afterwards.
struct Outcome {
  int32_t result;
  std::string bytes;
  bool operator==(const Outcome &other) const {
    return result == other.result && bytes == other.bytes;
  }
};

struct Request {
  const Plugin *plugin;
  int exportIndex;  // 0..7 the field getters, 8 and 9 the strings, 10 the version
  std::string crc;
  int32_t outSize;
};

const std::string &List() {
  static const std::string list = GameList(
      {Game("0A1B2C3D", {{"TITLE", std::string("Title &amp; ") + jp::kNihongoUtf8},
                         {"PUBLISHER", "Maker"},
                         {"SOURCEROM", "Genre"},
                         {"IM2CRC", std::string("1,980") + jp::kYenUtf8},
                         {"IM1CRC", std::string("2001") + jp::kYearUtf8 + "1" + jp::kMonthUtf8 + "1" +
                                        jp::kDayUtf8},
                         {"LOCATION", "24"},
                         {"RELEASENUMBER", "0042"},
                         {"SAVETYPE", "1999"}}),
       Game("00001234", {{"TITLE", std::string(300, 'x')}, {"IM2CRC", ",,"}, {"LOCATION", "26"}}),
       Game("FFFFFFFF", {{"TITLE", ""}, {"SAVETYPE", "abc"}, {"RELEASENUMBER", "-1"}})});
  return list;
}

Outcome Call(const Request &r) {
  std::vector<char> buffer(static_cast<size_t>(r.outSize > 0 ? r.outSize : 1) + 16, '\x5A');
  char *pointer = buffer.data();
  const QuorvelFieldGetter getters[] = {r.plugin->GetCountry, r.plugin->GetGenre,
                                        r.plugin->GetImgNum,  r.plugin->GetMaker,
                                        r.plugin->GetPrice,   r.plugin->GetSaleDate,
                                        r.plugin->GetTitle,   r.plugin->GetYear};
  int32_t result;
  if (r.exportIndex < 8)
    result = getters[r.exportIndex](List().c_str(), r.crc.c_str(), 0, &pointer, r.outSize);
  else if (r.exportIndex == 8)
    result = r.plugin->GetPluginAuthor(&pointer, r.outSize);
  else if (r.exportIndex == 9)
    result = r.plugin->GetPluginInfo(&pointer, r.outSize);
  else
    result = r.plugin->GetPluginVersion();
  return {result, std::string(buffer.begin(), buffer.end())};
}

TEST(Concurrency, EveryExportOfBothLibrariesGivesTheSingleThreadedResult) {
  std::vector<Request> requests;
  for (const char *name : kDeliverables)
    for (int e = 0; e < 11; ++e)
      for (const char *crc : {"a1b2c3d", "1234", "ffffffff", "99999999"})
        for (int32_t outSize : {0, 1, 5, 64, 400}) requests.push_back({&LoadPlugin(name), e, crc, outSize});

  std::vector<Outcome> expected;
  for (const Request &r : requests) expected.push_back(Call(r));

  std::atomic<long> calls{0};
  std::atomic<long> mismatches{0};
  RunThreads([&](int thread) {
    for (int round = 0; round < kRounds; ++round) {
      // Each thread walks the requests from its own starting point, so that at any
      // moment different exports of both libraries run side by side.
      for (size_t k = 0; k < requests.size(); ++k) {
        const size_t i = (k + static_cast<size_t>(thread) * 37 + static_cast<size_t>(round)) % requests.size();
        if (!(Call(requests[i]) == expected[i])) ++mismatches;
        ++calls;
      }
    }
  });
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(calls.load(), static_cast<long>(kThreads) * kRounds * static_cast<long>(requests.size()));
  std::printf("%d threads, %ld calls, %ld mismatches\n", kThreads, calls.load(), mismatches.load());
}

}  // namespace
}  // namespace quorvel::test
