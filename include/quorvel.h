/*
 * quorvel.h - the contract of the Quorvel list plug-in.
 *
 * Both deliverables, Quorvel.dll and Quorvel_PriceNumeric.dll (libQuorvel.so and
 * libQuorvel_PriceNumeric.so natively), export exactly these eleven functions, by their
 * undecorated names, cdecl (the caller pops the arguments), at ordinals 1 to 11 in
 * alphabetical order. Each DLL links its C++ run time statically and imports only
 * system DLLs.
 *
 * Field getters
 *   int32_t GetXxx(listText, crc, crcKind, out, outSize)
 *   listText  the whole game list, NUL-terminated; read only, never kept.
 *   crc       the ROM CRC asked about, as text; matched without regard to ASCII case.
 *   crcKind   0 or 32: the CRC is padded with leading zeros to 8 characters;
 *             1: to 4 characters; anything else: no padding. The padded form is looked
 *             up first, the CRC as passed second.
 *   out       pointer to the caller's pointer to its buffer; *out is never changed.
 *   outSize   size of *out in bytes; 0 asks for the size needed.
 *
 * Text results (every getter but GetImgNum and GetYear, and the two identity strings)
 * are copied by one rule: with outSize 0 nothing is written and the result is the
 * length + 1; otherwise the value is cut to outSize - 1 bytes if needed (bytes, not
 * characters: a cut may leave a lead byte last), written with a NUL, and the result is
 * the number of bytes written before the NUL.
 *
 * Hostile arguments: a negative outSize, or a null out or *out with a non-zero outSize,
 * is answered as a size query (nothing written). A null listText or crc gives
 * QUORVEL_KEY_NOT_FOUND. If memory cannot be had, nothing is written and the result is
 * QUORVEL_NO_VALUE.
 *
 * On any negative result nothing is written to *out.
 *
 * Threads: no export keeps state or shares data; all may be called from any number
 * of threads at once.
 */
#ifndef QUORVEL_H
#define QUORVEL_H

#include <stdint.h>

#if defined(_WIN32)
#define QUORVEL_CALL __cdecl
#else
#define QUORVEL_CALL
#endif

/* Result codes. Zero or more is a length (or, for GetImgNum and GetYear, the number). */
#define QUORVEL_KEY_NOT_FOUND (-512)   /* no key element holds the CRC */
#define QUORVEL_FIELD_NOT_FOUND (-513) /* entry marker or element missing in the entry */
#define QUORVEL_NO_VALUE (-768)        /* element empty or unusable for the column */
#define QUORVEL_BAD_VALUE (-769)       /* element holds a value the column refuses */

#define QUORVEL_INTERFACE_VERSION 101

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t(QUORVEL_CALL *QuorvelFieldGetter)(const char *listText, const char *crc,
                                                  int32_t crcKind, char **out,
                                                  int32_t outSize);
typedef int32_t(QUORVEL_CALL *QuorvelStringGetter)(char **out, int32_t outSize);
typedef int32_t(QUORVEL_CALL *QuorvelVersionGetter)(void);

#ifndef QUORVEL_NO_PROTOTYPES
/* 1 */ int32_t QUORVEL_CALL GetCountry(const char *listText, const char *crc, int32_t crcKind,
                                        char **out, int32_t outSize);
/* 2 */ int32_t QUORVEL_CALL GetGenre(const char *listText, const char *crc, int32_t crcKind,
                                      char **out, int32_t outSize);
/* 3 */ int32_t QUORVEL_CALL GetImgNum(const char *listText, const char *crc, int32_t crcKind,
                                       char **out, int32_t outSize);
/* 4 */ int32_t QUORVEL_CALL GetMaker(const char *listText, const char *crc, int32_t crcKind,
                                      char **out, int32_t outSize);
/* 5 */ int32_t QUORVEL_CALL GetPluginAuthor(char **out, int32_t outSize);
/* 6 */ int32_t QUORVEL_CALL GetPluginInfo(char **out, int32_t outSize);
/* 7 */ int32_t QUORVEL_CALL GetPluginVersion(void);
/* 8 */ int32_t QUORVEL_CALL GetPrice(const char *listText, const char *crc, int32_t crcKind,
                                      char **out, int32_t outSize);
/* 9 */ int32_t QUORVEL_CALL GetSaleDate(const char *listText, const char *crc, int32_t crcKind,
                                         char **out, int32_t outSize);
/* 10 */ int32_t QUORVEL_CALL GetTitle(const char *listText, const char *crc, int32_t crcKind,
                                       char **out, int32_t outSize);
/* 11 */ int32_t QUORVEL_CALL GetYear(const char *listText, const char *crc, int32_t crcKind,
                                      char **out, int32_t outSize);
#endif

#ifdef __cplusplus
}
#endif

#endif /* QUORVEL_H */
