// lookup_bench.cpp - the lookup against a copying reference lookup and strlen, per call, with
// the heap each call takes. Google Benchmark; native only.
//
// Every case runs three ways in one run: "ours" (the real exports, linked statically),
// "copying" (bench/copying_lookup.cpp) and "strlen" over the same text, the floor of any
// scan. The path rows force each scan path in turn (scalar, SSE2, AVX2, AVX-512) through
// the whole lookup; the key-search rows call the key search alone. The table printed at
// the end takes the median of the repetitions, in CPU time: the machine is shared, and
// wall time counts the moments another process held the core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/copying_lookup.h"
#include "bench/game_lists.h"
#include "lookup/extract_field.h"
#include "lookup/key_search.h"
#include "quorvel.h"

// --- heap accounting: every operator new of the program, the library's included ---------
namespace {

size_t g_allocated = 0;  // bytes asked for since the last reset
size_t g_live = 0;       // bytes held now
size_t g_peak = 0;       // most bytes held at once since the last reset

// The size is kept in front of the block so that delete knows what it frees.
constexpr size_t kHeader = alignof(std::max_align_t);

void *Allocate(size_t n) {
  void *p = std::malloc(n + kHeader);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<size_t *>(p) = n;
  g_allocated += n;
  g_live += n;
  g_peak = std::max(g_peak, g_live);
  return static_cast<char *>(p) + kHeader;
}

void Free(void *p) {
  if (p == nullptr) return;
  void *block = static_cast<char *>(p) - kHeader;
  g_live -= *static_cast<size_t *>(block);
  std::free(block);
}

struct HeapUse {
  size_t allocated;  // bytes asked for during the call
  size_t peak;       // most bytes held at once during the call
};

template <class F>
HeapUse MeasureHeap(F &&call) {
  g_allocated = 0;
  const size_t before = g_live;
  g_peak = g_live;
  call();
  return {g_allocated, g_peak - before};
}

}  // namespace

void *operator new(size_t n) { return Allocate(n); }
void *operator new[](size_t n) { return Allocate(n); }
void operator delete(void *p) noexcept { Free(p); }
void operator delete[](void *p) noexcept { Free(p); }
void operator delete(void *p, size_t) noexcept { Free(p); }
void operator delete[](void *p, size_t) noexcept { Free(p); }

namespace {

using quorvel::bench::GameList;

struct Getter {
  QuorvelFieldGetter ours;
  const char *tag;  // the element the copying reference reads for the same column
};

const Getter kGetters[8] = {
    {GetMaker, "PUBLISHER"}, {GetTitle, "TITLE"},       {GetGenre, "SOURCEROM"},
    {GetPrice, "IM2CRC"},    {GetSaleDate, "IM1CRC"},   {GetCountry, "LOCATION"},
    {GetImgNum, "RELEASENUMBER"}, {GetYear, "SAVETYPE"},
};

char g_out[1024];

int32_t OursTitle(const GameList &l, const std::string &crc, int32_t kind) {
  char *out = g_out;
  return GetTitle(l.text.c_str(), crc.c_str(), kind, &out, 256);
}

int32_t CopyingTitle(const GameList &l, const std::string &crc, int32_t kind) {
  return quorvel::bench::CopyingExtractField(l.text.c_str(), crc.c_str(), kind, g_out, 256,
                                             "TITLE");
}

void SetHeap(benchmark::State &state, HeapUse h) {
  state.counters["alloc_B"] = static_cast<double>(h.allocated);
  state.counters["held_B"] = static_cast<double>(h.peak);
}

// One lookup case: which CRC, with which padding.
struct LookupCase {
  const char *name;
  std::string crc;
  int32_t kind;
};

std::vector<LookupCase> CasesOf(const GameList &l) {
  return {{"first", l.crcs.front(), 0},
          {"middle", l.crcs[l.crcs.size() / 2], 0},
          {"last", l.crcs.back(), 0},
          {"absent", quorvel::bench::kAbsentCrc, 0},
          {"padded", quorvel::bench::LastCrcUnpadded(l), 0},
          {"common", quorvel::bench::kCommonPrefixCrc, 0}};
}

struct PathName {
  quorvel::lookup::ScanPath path;
  const char *name;
};

const PathName kPaths[] = {{quorvel::lookup::ScanPath::kScalar, "scalar"},
                           {quorvel::lookup::ScanPath::kSse2, "sse2"},
                           {quorvel::lookup::ScanPath::kAvx2, "avx2"},
                           {quorvel::lookup::ScanPath::kAvx512, "avx512"}};

// The whole GetTitle lookup with each scan path forced in turn, beside the chosen one.
void RegisterPaths(const GameList &l) {
  for (const LookupCase &c : CasesOf(l)) {
    if (std::string(c.name) == "first" || std::string(c.name) == "middle") continue;
    for (const PathName &p : kPaths) {
      if (!quorvel::lookup::ScanPathAvailable(p.path)) continue;
      const std::string name = std::string("path/") + l.name + "/" + c.name + "/" + p.name;
      benchmark::RegisterBenchmark(name.c_str(), [&l, c, p](benchmark::State &s) {
        for (auto _ : s) {
          char *out = g_out;
          benchmark::DoNotOptimize(quorvel::ExtractFieldAlong(
              p.path, l.text.c_str(), c.crc.c_str(), c.kind, &out, 256, "TITLE", "ROMCRC", "<GAME>"));
        }
      });
    }
  }
}

void RegisterLookups(const GameList &l) {
  for (const LookupCase &c : CasesOf(l)) {
    const std::string base = "title/" + l.name + "/" + c.name + "/";
    benchmark::RegisterBenchmark((base + "ours").c_str(), [&l, c](benchmark::State &s) {
      SetHeap(s, MeasureHeap([&] { OursTitle(l, c.crc, c.kind); }));
      for (auto _ : s) benchmark::DoNotOptimize(OursTitle(l, c.crc, c.kind));
    });
    benchmark::RegisterBenchmark((base + "copying").c_str(), [&l, c](benchmark::State &s) {
      SetHeap(s, MeasureHeap([&] { CopyingTitle(l, c.crc, c.kind); }));
      for (auto _ : s) benchmark::DoNotOptimize(CopyingTitle(l, c.crc, c.kind));
    });
    benchmark::RegisterBenchmark((base + "strlen").c_str(), [&l](benchmark::State &s) {
      for (auto _ : s) benchmark::DoNotOptimize(std::strlen(l.text.c_str()));
    });
  }
}

// The key search alone, along each path, for the key in the last entry and for none.
void RegisterKeyPaths(const GameList &l) {
  using quorvel::lookup::KeySearchPath;
  struct Path {
    KeySearchPath path;
    const char *name;
  };
  static const Path kKeyPaths[] = {{KeySearchPath::kScalar, "scalar"},
                                   {KeySearchPath::kSse2, "sse2"},
                                   {KeySearchPath::kAvx2, "avx2"},
                                   {KeySearchPath::kAvx512, "avx512"}};
  for (const char *which : {"last", "absent"}) {
    const std::string crc = std::string(which) == "last" ? l.crcs.back() : quorvel::bench::kAbsentCrc;
    const std::string key = ">" + crc + "</ROMCRC>";
    for (const Path &p : kKeyPaths) {
      if (!quorvel::lookup::KeySearchPathAvailable(p.path)) continue;
      const std::string name = "key/" + l.name + "/" + which + "/" + p.name;
      benchmark::RegisterBenchmark(name.c_str(), [&l, key, p](benchmark::State &s) {
        for (auto _ : s) {
          benchmark::DoNotOptimize(
              quorvel::lookup::FindKeyAlong(p.path, l.text.c_str(), {key, key}));
        }
      });
    }
    benchmark::RegisterBenchmark(("key/" + l.name + "/" + which + "/strlen").c_str(),
                                 [&l](benchmark::State &s) {
                                   for (auto _ : s) benchmark::DoNotOptimize(std::strlen(l.text.c_str()));
                                 });
  }
}

// A catalog fill: all eight columns of every entry. The copying reference is timed on every
// stride-th entry only (it would take minutes on the larger lists); its time per call is
// scaled to the whole fill in the table.
void RegisterFill(const GameList &l, size_t copyingStride) {
  const std::string base = "fill/" + l.name + "/";
  benchmark::RegisterBenchmark((base + "ours").c_str(), [&l](benchmark::State &s) {
    HeapUse worst{0, 0};
    for (const std::string &crc : l.crcs) {
      for (const Getter &g : kGetters) {
        char *out = g_out;
        const HeapUse h = MeasureHeap([&] { g.ours(l.text.c_str(), crc.c_str(), 0, &out, 256); });
        worst = {std::max(worst.allocated, h.allocated), std::max(worst.peak, h.peak)};
      }
    }
    SetHeap(s, worst);
    for (auto _ : s) {
      for (const std::string &crc : l.crcs) {
        for (const Getter &g : kGetters) {
          char *out = g_out;
          benchmark::DoNotOptimize(g.ours(l.text.c_str(), crc.c_str(), 0, &out, 256));
        }
      }
    }
    s.counters["calls"] = static_cast<double>(l.crcs.size() * 8);
  })->Iterations(1);
  benchmark::RegisterBenchmark((base + "copying").c_str(), [&l, copyingStride](benchmark::State &s) {
    size_t calls = 0;
    for (auto _ : s) {
      calls = 0;
      for (size_t i = copyingStride / 2; i < l.crcs.size(); i += copyingStride) {
        for (const Getter &g : kGetters) {
          benchmark::DoNotOptimize(quorvel::bench::CopyingExtractField(
              l.text.c_str(), l.crcs[i].c_str(), 0, g_out, 256, g.tag));
          ++calls;
        }
      }
    }
    s.counters["calls"] = static_cast<double>(calls);
  })->Iterations(1);
  benchmark::RegisterBenchmark((base + "strlen").c_str(), [&l](benchmark::State &s) {
    for (auto _ : s) benchmark::DoNotOptimize(std::strlen(l.text.c_str()));
  });
  // The fill's floor: every call reads what it cannot help reading, at strnlen's pace.
  const std::vector<size_t> reads = quorvel::bench::FillReads(l);
  benchmark::RegisterBenchmark((base + "floor").c_str(), [&l, reads](benchmark::State &s) {
    for (auto _ : s) {
      for (size_t n : reads) benchmark::DoNotOptimize(strnlen(l.text.c_str(), n));
    }
    s.counters["calls"] = static_cast<double>(reads.size());
  })->Iterations(1);
}

// --- the table: per-call medians and their ratios ----------------------------------------
struct Row {
  double nsPerCall = 0;
  double alloc = -1, held = -1;
};

class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs) {
      const bool repeated = r.repetitions > 1;
      if (repeated && !(r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")) continue;
      if (r.error_occurred) continue;
      Row row;
      const auto calls = r.counters.find("calls");
      const double perIteration = r.GetAdjustedCPUTime() *
                                  (r.time_unit == benchmark::kMillisecond ? 1e6
                                   : r.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
      row.nsPerCall = perIteration / (calls != r.counters.end() ? calls->second.value : 1.0);
      if (r.counters.count("alloc_B")) row.alloc = r.counters.at("alloc_B").value;
      if (r.counters.count("held_B")) row.held = r.counters.at("held_B").value;
      rows[r.run_name.function_name] = row;
    }
  }
  std::map<std::string, Row> rows;
};

void PrintTable(const TableReporter &t, const std::map<std::string, size_t> &fillCalls) {
  // Groups are the names without their last part; each has ours/copying/strlen or paths.
  std::map<std::string, std::map<std::string, Row>> groups;
  for (const auto &[name, row] : t.rows) {
    const size_t slash = name.rfind('/');
    groups[name.substr(0, slash)][name.substr(slash + 1)] = row;
  }
  std::printf("\n%-34s %12s %12s %12s %9s %9s %10s %9s\n", "case (median, per call)", "ours ns",
              "copying ns", "strlen ns", "ours/strl", "copy/ours", "alloc B", "held B");
  for (const auto &[group, impls] : groups) {
    if (group.rfind("key/", 0) == 0 || group.rfind("path/", 0) == 0) continue;
    auto get = [&](const char *k) { return impls.count(k) ? impls.at(k) : Row{}; };
    const Row ours = get("ours"), copying = get("copying"), floor = get("strlen");
    std::printf("%-34s %12.0f %12.0f %12.0f %9.2f %9.1f %10.0f %9.0f\n", group.c_str(),
                ours.nsPerCall, copying.nsPerCall, floor.nsPerCall, ours.nsPerCall / floor.nsPerCall,
                copying.nsPerCall / ours.nsPerCall, ours.alloc, ours.held);
    if (group.rfind("fill/", 0) == 0 && fillCalls.count(group)) {
      const double calls = static_cast<double>(fillCalls.at(group));
      std::printf("%-34s %12.3f %12.3f   seconds per whole fill of %.0f calls (copying: "
                  "sampled entries, scaled)\n",
                  "", ours.nsPerCall * calls / 1e9, copying.nsPerCall * calls / 1e9, calls);
      if (impls.count("floor")) {
        const Row fillFloor = get("floor");
        std::printf("%-34s %12.3f %12s   seconds for the fill's floor (what each call must read, "
                    "by strnlen): ours %.2f times it\n",
                    "", fillFloor.nsPerCall * calls / 1e9, "", ours.nsPerCall / fillFloor.nsPerCall);
      }
    }
  }
  std::printf("\n%-34s %12s %12s %9s\n", "GetTitle along one path (median)", "path", "ns",
              "x strlen");
  for (const auto &[group, impls] : groups) {
    if (group.rfind("path/", 0) != 0) continue;
    const std::string title = "title/" + group.substr(5);
    const double floor = groups.count(title) && groups.at(title).count("strlen")
                             ? groups.at(title).at("strlen").nsPerCall
                             : 0;
    for (const char *path : {"scalar", "sse2", "avx2", "avx512"}) {
      if (!impls.count(path)) continue;
      std::printf("%-34s %12s %12.0f %9.2f\n", group.c_str(), path, impls.at(path).nsPerCall,
                  impls.at(path).nsPerCall / floor);
    }
  }
  std::printf("\n%-34s %12s %12s %9s\n", "key search alone (median)", "path", "ns", "x strlen");
  for (const auto &[group, impls] : groups) {
    if (group.rfind("key/", 0) != 0) continue;
    const double floor = impls.count("strlen") ? impls.at("strlen").nsPerCall : 0;
    for (const char *path : {"scalar", "sse2", "avx2", "avx512", "strlen"}) {
      if (!impls.count(path)) continue;
      std::printf("%-34s %12s %12.0f %9.2f\n", group.c_str(), path, impls.at(path).nsPerCall,
                  impls.at(path).nsPerCall / floor);
    }
  }
}

}  // namespace

int main(int argc, char **argv) {
  using quorvel::bench::ListOfEntries;
  using quorvel::bench::ListOfSize;
  const GameList eightMiB = ListOfSize("8MiB", 8 << 20);
  const GameList sixThousand = ListOfEntries("6000entries", 6000);
  const std::vector<GameList> lists = {
      ListOfSize("64KiB", 64 << 10),
      ListOfSize("1MiB", 1 << 20),
      eightMiB,
      quorvel::bench::WithoutDeclaration(eightMiB, "8MiB-undeclared"),
      quorvel::bench::WithMarkerAttributes(eightMiB, "8MiB-attributes"),
      sixThousand,
      quorvel::bench::WithoutDeclaration(sixThousand, "6000entries-undeclared")};
  std::map<std::string, size_t> fillCalls;
  for (const GameList &l : lists) {
    std::printf("list %-24s %9zu bytes, %5zu entries\n", l.name.c_str(), l.text.size(), l.crcs.size());
    const bool eightMiBList = l.name.rfind("8MiB", 0) == 0;
    if (l.name.rfind("6000entries", 0) != 0) RegisterLookups(l);
    if (l.name == "8MiB" || l.name == "8MiB-undeclared") RegisterPaths(l);
    if (l.name == "8MiB") RegisterKeyPaths(l);
    if (!eightMiBList) {
      RegisterFill(l, l.name.rfind("6000entries", 0) == 0 ? 25 : 1);
      fillCalls["fill/" + l.name] = l.crcs.size() * 8;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter, fillCalls);
  benchmark::Shutdown();
  return 0;
}
