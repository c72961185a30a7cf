// lookup_timer.cpp - the Windows-side benchmark: the real DLL, loaded with LoadLibrary,
// against a copying reference lookup and the widest plain scan for the NUL the CPU has
// (AVX2, else SSE2; for a fill: of what each call cannot help reading), timed with
// QueryPerformanceCounter. Prints the median of several runs per case, per call.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/copying_lookup.h"
#include "bench/game_lists.h"
#include "bench/sse2_strlen.h"
#include "lookup/candidate_scan.h"
#include "lookup/extract_field.h"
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
  const std::string only = argc > 2 ? argv[2] : "";  // time only the lists of this name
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

  const GameList eightMiB = quorvel::bench::ListOfSize("8MiB", 8 << 20);
  const GameList sixThousand = quorvel::bench::ListOfEntries("6000entries", 6000);
  const std::vector<GameList> lists = {
      quorvel::bench::ListOfSize("64KiB", 64 << 10), quorvel::bench::ListOfSize("1MiB", 1 << 20),
      eightMiB, quorvel::bench::WithoutDeclaration(eightMiB, "8MiB-undeclared"),
      quorvel::bench::WithMarkerAttributes(eightMiB, "8MiB-attributes"), sixThousand,
      quorvel::bench::WithoutDeclaration(sixThousand, "6000entries-undeclared")};
  std::printf("floor: the %s scan for the NUL (the widest plain scan this CPU has)\n",
              quorvel::bench::WidestIsAvx2() ? "AVX2" : "SSE2");
  std::printf("%-32s %12s %12s %12s %9s %9s\n", "case (median, per call)", "ours ns", "copying ns",
              "floor ns", "ours/flr", "copy/ours");
  auto row = [](const std::string &name, double ours, double copying, double floor) {
    std::printf("%-32s %12.0f %12.0f %12.0f %9.2f %9.1f\n", name.c_str(), ours, copying, floor,
                ours / floor, copying / ours);
  };
  struct PathName {
    quorvel::lookup::ScanPath path;
    const char *name;
  };
  const PathName paths[] = {{quorvel::lookup::ScanPath::kScalar, "scalar"},
                            {quorvel::lookup::ScanPath::kSse2, "sse2"},
                            {quorvel::lookup::ScanPath::kAvx2, "avx2"},
                            {quorvel::lookup::ScanPath::kAvx512, "avx512"},
                            {quorvel::lookup::ScanPath::kChosen, "chosen"}};
  for (const GameList &l : lists) {
    if (!only.empty() && l.name != only) continue;
    const char *text = l.text.c_str();
    const double floor = Median([&] { g_sink = static_cast<long long>(quorvel::bench::WidestStrlen(text)); });
    const bool variant = l.name.find('-') != std::string::npos;
    if (l.name.rfind("6000entries", 0) != 0) {
      const std::pair<const char *, std::string> cases[] = {
          {"first", l.crcs.front()}, {"middle", l.crcs[l.crcs.size() / 2]},
          {"last", l.crcs.back()}, {"absent", quorvel::bench::kAbsentCrc},
          {"padded", quorvel::bench::LastCrcUnpadded(l)},
          {"common", quorvel::bench::kCommonPrefixCrc}};
      for (const auto &[what, crc] : cases) {
        char *o = out;
        const double ours = Median([&] { g_sink = title(text, crc.c_str(), 0, &o, 256); });
        // The copying reference maps 16 MB afresh on every call under Wine: timed on the
        // plain lists only.
        const double copying = variant ? 0 : Median([&] {
          g_sink = quorvel::bench::CopyingExtractField(text, crc.c_str(), 0, out, 256, "TITLE");
        }, 3);
        row("title/" + l.name + "/" + what, ours, copying, floor);
      }
      // The same lookup linked into this program, with each scan path forced in turn.
      if (l.name == "8MiB" || l.name == "8MiB-undeclared") {
        for (const auto &[what, crc] : cases) {
          if (std::string(what) == "first" || std::string(what) == "middle") continue;
          for (const PathName &p : paths) {
            if (!quorvel::lookup::ScanPathAvailable(p.path)) continue;
            char *o = out;
            const double t = Median([&] {
              g_sink = quorvel::ExtractFieldAlong(p.path, text, crc.c_str(), 0, &o, 256, "TITLE",
                                                  "ROMCRC", "<GAME>");
            }, p.path == quorvel::lookup::ScanPath::kScalar ? 1 : 5);
            std::printf("%-32s %12.0f %12s %12.0f %9.2f   (%s path, linked in)\n",
                        ("path/" + l.name + "/" + what + "/" + p.name).c_str(), t, "", floor,
                        t / floor, p.name);
          }
        }
      }
    }
    if (l.name.rfind("8MiB", 0) == 0) continue;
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
    for (size_t i = stride / 2; !variant && i < l.crcs.size(); i += stride) {
      for (const char *tag : quorvel::bench::kFieldTags) {
        g_sink = quorvel::bench::CopyingExtractField(text, l.crcs[i].c_str(), 0, out, 256, tag);
        ++calls;
      }
    }
    const double copying = calls == 0 ? 0 : (Now() - cstart) / static_cast<double>(calls);
    // The fill's floor: every call reads what it cannot help reading (FillReads).
    const std::vector<size_t> reads = quorvel::bench::FillReads(l);
    const double fstart = Now();
    for (size_t n : reads) g_sink = static_cast<long long>(quorvel::bench::WidestStrnlen(text, n));
    const double fillFloor = (Now() - fstart) / static_cast<double>(reads.size());
    row("fill/" + l.name, ours, copying, fillFloor);
    std::printf("%-28s %12.3f %12.3f %12.3f   seconds per whole fill of %zu calls%s\n", "",
                ours * static_cast<double>(l.crcs.size() * 8) / 1e9,
                copying * static_cast<double>(l.crcs.size() * 8) / 1e9,
                fillFloor * static_cast<double>(reads.size()) / 1e9, l.crcs.size() * 8,
                stride > 1 ? " (copying: sampled entries, scaled)" : "");
  }
  FreeLibrary(module);
  return 0;
}
