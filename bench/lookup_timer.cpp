// lookup_timer.cpp - the Windows-side benchmark: the real DLL, loaded with LoadLibrary,
// against a copying reference lookup and an SSE2 scan for the NUL, timed with
// QueryPerformanceCounter. Prints the median of several runs per case, per call.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/classic_lookup.h"
#include "bench/game_lists.h"
#include "bench/sse2_strlen.h"
#include "quorvel.h"

namespace {

using quorvel::bench::GameList;

double Now() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return static_cast<double>(t.QuadPart) * 1e9 / static_cast<double>(f.QuadPart);
}

// Nanoseconds per call: the median of runs, each repeating the call until 20 ms passed.
template <class F>
double Median(F &&call, int runs = 5) {
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    const double start = Now();
    long n = 0;
    double now;
    do {
      call();
      ++n;
    } while ((now = Now()) - start < 20e6);
    times.push_back((now - start) / static_cast<double>(n));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

volatile long long g_sink;

}  // namespace

int main(int argc, char **argv) {
  const char *dll = argc > 1 ? argv[1] : "Quorvel.dll";
  HMODULE module = LoadLibraryA(dll);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s\n", dll);
    return 1;
  }
  const char *names[8] = {"GetMaker", "GetTitle", "GetGenre", "GetPrice",
                          "GetSaleDate", "GetCountry", "GetImgNum", "GetYear"};
  QuorvelFieldGetter getters[8];
  for (int i = 0; i < 8; ++i) {
    getters[i] = reinterpret_cast<QuorvelFieldGetter>(
        reinterpret_cast<void *>(GetProcAddress(module, names[i])));
    if (getters[i] == nullptr) return 1;
  }
  const QuorvelFieldGetter title = getters[1];
  static char out[1024];

  const std::vector<GameList> lists = {
      quorvel::bench::ListOfSize("64KiB", 64 << 10), quorvel::bench::ListOfSize("1MiB", 1 << 20),
      quorvel::bench::ListOfSize("8MiB", 8 << 20),
      quorvel::bench::ListOfEntries("6000entries", 6000)};
  std::printf("%-28s %12s %12s %12s %9s %9s\n", "case (median, per call)", "ours ns", "copying ns",
              "floor ns", "ours/flr", "copy/ours");
  auto row = [](const std::string &name, double ours, double classic, double floor) {
    std::printf("%-28s %12.0f %12.0f %12.0f %9.2f %9.1f\n", name.c_str(), ours, classic, floor,
                ours / floor, classic / ours);
  };
  for (const GameList &l : lists) {
    const char *text = l.text.c_str();
    const double floor = Median([&] { g_sink = static_cast<long long>(quorvel::bench::Sse2Strlen(text)); });
    if (l.name != "6000entries") {
      const std::pair<const char *, std::string> cases[] = {
          {"first", l.crcs.front()}, {"middle", l.crcs[l.crcs.size() / 2]},
          {"last", l.crcs.back()}, {"absent", quorvel::bench::kAbsentCrc},
          {"padded", quorvel::bench::LastCrcUnpadded(l)}};
      for (const auto &[what, crc] : cases) {
        char *o = out;
        const double ours = Median([&] { g_sink = title(text, crc.c_str(), 0, &o, 256); });
        const double classic = Median([&] {
          g_sink = quorvel::bench::ClassicExtractField(text, crc.c_str(), 0, out, 256, "TITLE");
        }, 3);
        row("title/" + l.name + "/" + what, ours, classic, floor);
      }
    }
    if (l.name == "8MiB") continue;
    // Catalog fill: ours over every entry; the copying one, which costs milliseconds a call
    // under Wine, on every stride-th entry (about 240 entries), per call.
    const size_t stride = l.crcs.size() > 240 ? l.crcs.size() / 240 : 1;
    const double start = Now();
    for (const std::string &crc : l.crcs) {
      for (QuorvelFieldGetter g : getters) {
        char *o = out;
        g_sink = g(text, crc.c_str(), 0, &o, 256);
      }
    }
    const double ours = (Now() - start) / static_cast<double>(l.crcs.size() * 8);
    const double cstart = Now();
    size_t calls = 0;
    for (size_t i = stride / 2; i < l.crcs.size(); i += stride) {
      for (const char *tag : quorvel::bench::kFieldTags) {
        g_sink = quorvel::bench::ClassicExtractField(text, l.crcs[i].c_str(), 0, out, 256, tag);
        ++calls;
      }
    }
    const double classic = (Now() - cstart) / static_cast<double>(calls);
    row("fill/" + l.name, ours, classic, floor);
    std::printf("%-28s %12.3f %12.3f   seconds per whole fill of %zu calls%s\n", "",
                ours * static_cast<double>(l.crcs.size() * 8) / 1e9,
                classic * static_cast<double>(l.crcs.size() * 8) / 1e9, l.crcs.size() * 8,
                stride > 1 ? " (copying: sampled entries, scaled)" : "");
  }
  FreeLibrary(module);
  return 0;
}
