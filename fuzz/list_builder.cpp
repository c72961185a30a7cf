// list_builder.cpp - the structured input mode of the differential fuzzer.
#include "fuzz/list_builder.h"

#include <vector>

namespace quorvel::fuzz {
namespace {

template <typename T, size_t N>
const T &Choose(InputReader &input, const T (&table)[N]) {
  return table[input.Pick(N)];
}

const char *const kDeclarations[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n",
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n",
    "",
    "<!-- written as UTF-8, no declaration end -->\n",
    "<?xml version=\"1.0\"?>\n<!-- UTF-8 after the declaration -->\n",
};

const char *const kMarkers[] = {"<GAME>", "<game>", "<Game>", "", "<GAME >", "<GAMES>"};
const char *const kKeyOpen[] = {"<ROMCRC>", "<romcrc>", "<ROMCRC type=\"crc32\">", "<ROMCRC >"};
const char *const kKeyClose[] = {"</ROMCRC>", "</romcrc>", "</ROMCRC", ""};
const char *const kFields[] = {"TITLE",   "PUBLISHER", "SOURCEROM",     "IM2CRC",
                               "IM1CRC",  "LOCATION",  "RELEASENUMBER", "SAVETYPE"};

// Pieces of values: what the getters reshape and what the lookup converts and decodes.
const char *const kPieces[] = {
    "2005", "3", "12", "1", "25", "0", "007", "1850", "2060", "1849", "2061", "99999999999",
    ",", ",,", "-", "+", "*", "-*", "--", " ", "\t", "\n", ".", "(", "/",
    "\x89\x7E",      "\xE5\x86\x86",      // 円 in code page 932 and UTF-8
    "\x94\x4E",      "\xE5\xB9\xB4",      // 年
    "\x8C\x8E",      "\xE6\x9C\x88",      // 月
    "\x93\xFA",      "\xE6\x97\xA5",      // 日
    "\x93\xFA\x96\x7B\x8C\xEA", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",  // 日本語
    "\x83\x49\x81\x5B\x83\x76\x83\x93\x89\xBF\x8A\x69",                  // オープン価格
    "\x81\x8F", "\xEF\xBF\xA5",                                          // ￥
    "\xC3\xA9", "\xF0\x9F\x8E\xAE", "\xEF\xBC\x91",                      // é, a game pad, １
    "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&amp;lt;", "&amp;amp;", "&#65;", "&", "&am",
    "\xE0\x80", "\xF0\x41", "\xC0", "\xFF", "\x80\x80", "\xED\xA0\x80", "\xE3\x81",
    "abc", "Zx", "N", ("\xC0" "A"),
    "<GAME>", "</TITLE>", "<TITLE>", "?>",
};

std::string Value(InputReader &input) {
  std::string value;
  const size_t pieces = input.Pick(6);
  for (size_t i = 0; i < pieces; ++i) {
    switch (input.Pick(8)) {
      case 0:
        value += input.Bytes(4);  // raw bytes
        break;
      case 1:
        value += std::string(input.Pick(4) * 100 + input.Pick(8), 'x');  // around the 254 cut
        break;
      default:
        value += Choose(input, kPieces);
    }
  }
  return value;
}

std::string Hex8(InputReader &input) {
  static const char digits[] = "0123456789ABCDEF";
  std::string crc;
  for (int i = 0; i < 8; ++i) crc += digits[input.Pick(16)];
  return crc;
}

// The CRC as a host might ask for it: as written, in lower case, without its leading
// zeros (so padding must restore them), or cut short.
std::string Spelling(InputReader &input, const std::string &crc) {
  std::string asked = crc;
  switch (input.Pick(6)) {
    case 1:
      for (char &c : asked)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      break;
    case 2:
      asked.erase(0, asked.find_first_not_of('0') == std::string::npos ? asked.size()
                                                                       : asked.find_first_not_of('0'));
      break;
    case 3:
      asked = asked.substr(input.Pick(asked.size() + 1));
      break;
    default:
      break;
  }
  return asked;
}

}  // namespace

BuiltList BuildList(InputReader &input) {
  BuiltList list;
  list.text = Choose(input, kDeclarations);
  list.text += input.Pick(2) ? "<DATAFILE>\n" : "";
  std::vector<std::string> crcs;
  const size_t entries = input.Pick(5);
  for (size_t e = 0; e < entries && !input.Empty(); ++e) {
    std::string crc;
    switch (input.Pick(5)) {
      case 0: crc = "0000" + Hex8(input).substr(4); break;     // leading zeros
      case 1: crc = Hex8(input).substr(4); break;              // four digits (crcKind 1)
      case 2: crc = crcs.empty() ? Hex8(input) : crcs[0]; break;  // a duplicate
      case 3: crc = " " + Hex8(input); break;                  // white space: never matches
      default: crc = Hex8(input);
    }
    if (input.Pick(4) == 0)
      for (char &c : crc)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    crcs.push_back(crc);
    std::string entry = Choose(input, kMarkers);
    entry += "\n";
    std::string key = std::string(Choose(input, kKeyOpen)) + crc + Choose(input, kKeyClose);
    const size_t fields = input.Pick(10);
    const size_t keyAt = input.Pick(fields + 1);
    for (size_t f = 0; f <= fields; ++f) {
      if (f == keyAt) entry += "  " + key + "\n";
      if (f == fields) break;
      std::string name = Choose(input, kFields);
      if (input.Pick(5) == 0) name[0] = static_cast<char>(name[0] - 'A' + 'a');
      entry += "  <" + name + ">" + Value(input);
      if (input.Pick(8) != 0) entry += "</" + name + ">";
      entry += "\n";
    }
    list.text += entry + (input.Pick(3) ? "</GAME>\n" : "");
  }
  list.text += input.Pick(2) ? "</DATAFILE>\n" : "";
  if (crcs.empty() || input.Pick(8) == 0)
    list.crc = input.Bytes(10);
  else
    list.crc = Spelling(input, crcs[input.Pick(crcs.size())]);
  return list;
}

}  // namespace quorvel::fuzz
