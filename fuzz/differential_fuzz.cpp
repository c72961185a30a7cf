// differential_fuzz.cpp - every export of both deliverables against the reference model.
//
// One input gives a list, a CRC, a crcKind and an outSize (0, 1, small, at the scratch
// limit, negative, or with a null buffer). Each export of each loaded library is called
// once and its reference twin once, each with a watched buffer of its own; the results
// and every byte of the two buffers, canaries included, must be equal. Independently of
// the reference: nothing past outSize, nothing at all on a negative result or a size
// query, and the numeric getters never write.
//
// The lookup itself is also run along every scan path this CPU has (scalar, SSE2, AVX2,
// AVX-512), linked in directly, and each must give the reference's text columns.
//
// A plain function, so that the same code runs under libFuzzer and as a corpus replay.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/input_reader.h"
#include "fuzz/list_builder.h"
#include "lookup/candidate_scan.h"
#include "lookup/extract_field.h"
#include "tests/reference/reference.h"
#include "tests/support/plugin_library.h"

namespace quorvel::fuzz {
namespace {

using test::LoadPlugin;
using test::Plugin;

// Always on, whatever the build type: a failed check is a finding.
#define FUZZ_CHECK(cond, ...)                                              \
  do {                                                                     \
    if (!(cond)) {                                                         \
      std::fprintf(stderr, "check failed: %s\n  ", #cond);                 \
      std::fprintf(stderr, __VA_ARGS__);                                   \
      std::fprintf(stderr, "\n");                                          \
      std::abort();                                                        \
    }                                                                      \
  } while (0)

constexpr unsigned char kFill = 0xCD;
constexpr size_t kCanary = 32;

// The host's buffer: outSize bytes (one at least) and canaries, all kFill at first.
// The pointer can be made null, or *out null, to play a careless host.
struct Buffer {
  enum class Kind { normal, nullOut, nullPointer };
  Buffer(int32_t outSize, Kind kind)
      : bytes(static_cast<size_t>(outSize > 0 ? outSize : 1) + kCanary, kFill),
        pointer(kind == Kind::nullPointer ? nullptr : reinterpret_cast<char *>(bytes.data())),
        kind(kind) {}
  char **out() { return kind == Kind::nullOut ? nullptr : &pointer; }
  bool Untouched() const {
    for (unsigned char b : bytes)
      if (b != kFill) return false;
    return true;
  }
  bool CanariesIntact() const {
    for (size_t i = bytes.size() - kCanary; i < bytes.size(); ++i)
      if (bytes[i] != kFill) return false;
    return true;
  }
  std::vector<unsigned char> bytes;
  char *pointer;
  Kind kind;
};

std::string Hex(const std::vector<unsigned char> &bytes, size_t limit) {
  std::string text;
  char cell[4];
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    std::snprintf(cell, sizeof cell, "%02X ", bytes[i]);
    text += cell;
  }
  return text;
}

struct Call {
  const char *name;
  bool writesText;  // GetImgNum and GetYear never write
  QuorvelFieldGetter Plugin::*product;
  int32_t (reference::Deliverable::*model)(const char *, const char *, int32_t, char **,
                                           int32_t) const;
};

const Call kFieldGetters[] = {
    {"GetCountry", true, &Plugin::GetCountry, &reference::Deliverable::GetCountry},
    {"GetGenre", true, &Plugin::GetGenre, &reference::Deliverable::GetGenre},
    {"GetImgNum", false, &Plugin::GetImgNum, &reference::Deliverable::GetImgNum},
    {"GetMaker", true, &Plugin::GetMaker, &reference::Deliverable::GetMaker},
    {"GetPrice", true, &Plugin::GetPrice, &reference::Deliverable::GetPrice},
    {"GetSaleDate", true, &Plugin::GetSaleDate, &reference::Deliverable::GetSaleDate},
    {"GetTitle", true, &Plugin::GetTitle, &reference::Deliverable::GetTitle},
    {"GetYear", false, &Plugin::GetYear, &reference::Deliverable::GetYear},
};

// Checks one pair of calls that have been made.
void Compare(const std::string &what, int32_t got, int32_t want, const Buffer &product,
             const Buffer &model, int32_t outSize, bool writesText) {
  const bool sizeQuery = outSize <= 0 || product.kind != Buffer::Kind::normal;
  FUZZ_CHECK(got == want, "%s: result %d, reference %d (outSize %d)", what.c_str(), got, want,
             outSize);
  FUZZ_CHECK(product.CanariesIntact(), "%s: wrote past outSize %d", what.c_str(), outSize);
  if (got < 0 || sizeQuery || !writesText) {
    FUZZ_CHECK(product.Untouched(), "%s: wrote on result %d, outSize %d", what.c_str(), got,
               outSize);
  }
  FUZZ_CHECK(product.bytes == model.bytes, "%s: bytes differ (outSize %d, result %d)\n  got  %s\n  want %s",
             what.c_str(), outSize, got, Hex(product.bytes, 300).c_str(),
             Hex(model.bytes, 300).c_str());
}

const int32_t kCrcKinds[] = {0, 32, 1, 2, -1, 8, 31, INT32_MIN};
const int32_t kOutSizes[] = {0,  0,   1,   2,  3,  4,   5,   8,   10,        11,
                             12, 64,  254, 255, 256, 300, -1, -300, INT32_MIN, 4096};

const std::vector<lookup::ScanPath> &ScanPaths() {
  static const std::vector<lookup::ScanPath> paths = [] {
    std::vector<lookup::ScanPath> available;
    for (lookup::ScanPath p : {lookup::ScanPath::kScalar, lookup::ScanPath::kSse2,
                               lookup::ScanPath::kAvx2, lookup::ScanPath::kAvx512}) {
      if (lookup::ScanPathAvailable(p)) available.push_back(p);
    }
    return available;
  }();
  return paths;
}

struct TextColumn {
  const char *tag;
  int32_t (reference::Deliverable::*model)(const char *, const char *, int32_t, char **,
                                           int32_t) const;
};

// The columns the plain deliverable hands over without reshaping: the lookup's own result.
const TextColumn kTextColumns[] = {{"PUBLISHER", &reference::Deliverable::GetMaker},
                                   {"TITLE", &reference::Deliverable::GetTitle},
                                   {"SOURCEROM", &reference::Deliverable::GetGenre},
                                   {"IM2CRC", &reference::Deliverable::GetPrice}};

void CompareScanPaths(const std::string &list, const std::string &crc, int32_t crcKind,
                      int32_t outSize) {
  const reference::Deliverable model{false};
  // Each path as the exports take it, and with the filter for text far from the start
  // (beyond ScanContext::NearBytes) from the start and from within these short lists.
  for (lookup::ScanPath path : ScanPaths()) {
    for (const size_t nearBytes : {lookup::ScanContext::kNearBytes, size_t{0}, size_t{200}}) {
      for (const TextColumn &column : kTextColumns) {
        Buffer got(outSize, Buffer::Kind::normal), want(outSize, Buffer::Kind::normal);
        const int32_t a = ExtractFieldAlong(path, list.c_str(), crc.c_str(), crcKind, got.out(),
                                            outSize, column.tag, "ROMCRC", "<GAME>", nearBytes);
        const int32_t b =
            (model.*column.model)(list.c_str(), crc.c_str(), crcKind, want.out(), outSize);
        Compare("scan path " + std::to_string(static_cast<int>(path)) + " near " +
                    std::to_string(nearBytes) + " " + column.tag,
                a, b, got, want, outSize, true);
      }
    }
  }
}

const std::vector<const Plugin *> &Libraries() {
  static const std::vector<const Plugin *> libraries = {&LoadPlugin("Quorvel"),
                                                        &LoadPlugin("Quorvel_PriceNumeric")};
  return libraries;
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Loaded before the first input, so that libFuzzer sees the libraries' coverage.
  quorvel::fuzz::Libraries();
  quorvel::fuzz::ScanPaths();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace quorvel::fuzz;
  InputReader input(data, size);
  const uint8_t mode = input.Byte();
  const int32_t crcKind = kCrcKinds[input.Pick(std::size(kCrcKinds))];
  const uint8_t sizeByte = input.Byte();
  int32_t outSize = kOutSizes[sizeByte % std::size(kOutSizes)];
  if (sizeByte >= 200) outSize = sizeByte - 200;  // every small size, 0 to 55
  Buffer::Kind kind = Buffer::Kind::normal;
  if ((mode & 0x70) == 0x70) kind = (mode & 0x80) ? Buffer::Kind::nullOut : Buffer::Kind::nullPointer;

  std::string list;
  std::string crc;
  if (mode & 1) {
    // Raw: the CRC, then the rest as the list text itself.
    crc = input.Bytes(12);
    list = input.Rest();
  } else {
    const BuiltList built = BuildList(input);
    list = built.text;
    crc = built.crc;
  }

  for (size_t lib = 0; lib < Libraries().size(); ++lib) {
    const quorvel::test::Plugin &plugin = *Libraries()[lib];
    const quorvel::reference::Deliverable model{lib == 1};
    for (const Call &call : kFieldGetters) {
      Buffer got(outSize, kind), want(outSize, kind);
      const int32_t a = (plugin.*call.product)(list.c_str(), crc.c_str(), crcKind, got.out(), outSize);
      const int32_t b = (model.*call.model)(list.c_str(), crc.c_str(), crcKind, want.out(), outSize);
      Compare(plugin.name + " " + call.name, a, b, got, want, outSize, call.writesText);
    }
    {
      Buffer got(outSize, kind), want(outSize, kind);
      Compare(plugin.name + " GetPluginInfo", plugin.GetPluginInfo(got.out(), outSize),
              model.GetPluginInfo(want.out(), outSize), got, want, outSize, true);
    }
    {
      Buffer got(outSize, kind), want(outSize, kind);
      Compare(plugin.name + " GetPluginAuthor", plugin.GetPluginAuthor(got.out(), outSize),
              model.GetPluginAuthor(want.out(), outSize), got, want, outSize, true);
    }
    FUZZ_CHECK(plugin.GetPluginVersion() == model.GetPluginVersion(), "%s GetPluginVersion",
               plugin.name.c_str());
  }
  if (kind == Buffer::Kind::normal && outSize >= 0) CompareScanPaths(list, crc, crcKind, outSize);
  return 0;
}
