// reference.h - a slow, literal model of both deliverables' eleven exports: the oracle
// that the differential fuzzer and its corpus replay compare the libraries against.
//
// It is written from the described behaviour alone, step by step and without any of the
// product's lookup or getter code: it copies the list twice, upper-cases one copy and
// searches it with std::string::find and rfind. Only the UTF-8 to code page 932
// conversion and the release-number first-character table come from platform/, which
// are checked on their own against Windows.
#pragma once

#include <cstdint>

namespace quorvel::reference {

// One deliverable: Quorvel (numericPrice false) or Quorvel_PriceNumeric (true). The
// functions take and return exactly what the exports do.
struct Deliverable {
  bool numericPrice;

  int32_t GetCountry(const char *listText, const char *crc, int32_t crcKind, char **out,
                     int32_t outSize) const;
  int32_t GetGenre(const char *listText, const char *crc, int32_t crcKind, char **out,
                   int32_t outSize) const;
  int32_t GetImgNum(const char *listText, const char *crc, int32_t crcKind, char **out,
                    int32_t outSize) const;
  int32_t GetMaker(const char *listText, const char *crc, int32_t crcKind, char **out,
                   int32_t outSize) const;
  int32_t GetPluginAuthor(char **out, int32_t outSize) const;
  int32_t GetPluginInfo(char **out, int32_t outSize) const;
  int32_t GetPluginVersion() const;
  int32_t GetPrice(const char *listText, const char *crc, int32_t crcKind, char **out,
                   int32_t outSize) const;
  int32_t GetSaleDate(const char *listText, const char *crc, int32_t crcKind, char **out,
                      int32_t outSize) const;
  int32_t GetTitle(const char *listText, const char *crc, int32_t crcKind, char **out,
                   int32_t outSize) const;
  int32_t GetYear(const char *listText, const char *crc, int32_t crcKind, char **out,
                  int32_t outSize) const;
};

}  // namespace quorvel::reference
