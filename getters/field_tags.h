// field_tags.h - which element of an entry fills which column.
//
// The lists this plug-in reads keep several columns in elements named after something
// else (the genre in SOURCEROM, the price in IM2CRC, ...); this table is the only place
// that knows it.
#pragma once

#include <string_view>

namespace quorvel::tags {

constexpr std::string_view kKey = "ROMCRC";
constexpr std::string_view kEntry = "<GAME>";

constexpr std::string_view kMaker = "PUBLISHER";
constexpr std::string_view kTitle = "TITLE";
constexpr std::string_view kGenre = "SOURCEROM";
constexpr std::string_view kPrice = "IM2CRC";
constexpr std::string_view kSaleDate = "IM1CRC";
constexpr std::string_view kCountry = "LOCATION";
constexpr std::string_view kImgNum = "RELEASENUMBER";
constexpr std::string_view kYear = "SAVETYPE";

}  // namespace quorvel::tags
