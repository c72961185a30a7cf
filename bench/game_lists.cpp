// game_lists.cpp - generating the benchmark lists: same bytes on every run and platform.
#include "game_lists.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace quorvel::bench {

const char *const kFieldTags[8] = {"PUBLISHER", "TITLE",  "SOURCEROM",     "IM2CRC",
                                   "IM1CRC",    "LOCATION", "RELEASENUMBER", "SAVETYPE"};

namespace {

// Unique for every entry: the low 24 bits are a bijection of the index. The top byte is
// zero for every 16th entry and for the last, whose CRC then needs padding when asked
// for without its zeros.
std::string Crc(size_t i, bool last) {
  const uint32_t low = static_cast<uint32_t>(i * 0x9E3779u) & 0xFFFFFFu;
  const uint32_t high = (last || i % 16 == 0) ? 0u : 1u + static_cast<uint32_t>((i * 37u) % 255u);
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08X", (high << 24) | low);
  return buffer;
}

std::string Entry(size_t i, const std::string &crc) {
  static const char *const kMakers[] = {"株式会社ナムコ", "任天堂", "カプコン", "コナミ",
                                        "スクウェア・エニックス"};
  static const char *const kGenres[] = {"シューティング", "ロールプレイング", "パズル",
                                        "アクション", "シミュレーション"};
  const std::string n = std::to_string(i);
  std::string e;
  e.reserve(900);
  e += "<GAME>\n";
  e += "  <IMAGENUMBER>" + n + "</IMAGENUMBER>\n";
  e += "  <RELEASENUMBER>" + std::to_string(1000 + i % 9000) + "</RELEASENUMBER>\n";
  e += "  <TITLE>冒険の旅 第" + n + "章 ～星の都 &amp; 海の城～</TITLE>\n";
  e += "  <SAVETYPE>" + std::to_string(1985 + i % 30) + "</SAVETYPE>\n";
  e += "  <PUBLISHER>" + std::string(kMakers[i % 5]) + "</PUBLISHER>\n";
  e += "  <LOCATION>" + std::to_string(7 + i % 3) + "</LOCATION>\n";
  e += "  <SOURCEROM>" + std::string(kGenres[i % 5]) + "</SOURCEROM>\n";
  e += "  <LANGUAGE>Japanese</LANGUAGE>\n";
  e += "  <IM1CRC>" + std::to_string(1990 + i % 30) + "年" + std::to_string(1 + i % 12) + "月" +
       std::to_string(1 + i % 28) + "日</IM1CRC>\n";
  e += "  <IM2CRC>" + std::to_string(2 + i % 8) + ",800円</IM2CRC>\n";
  e += "  <COMMENT>ゲームの説明文です。主人公は小さな村から旅立ち、各地の仲間と出会いながら"
       "失われた王国の秘密を解き明かします。対応機種：携帯型ゲーム機。</COMMENT>\n";
  e += "  <FILES><ROMCRC extension=\".gba\">" + crc + "</ROMCRC></FILES>\n";
  e += "  <DUPLICATEID>" + n + "</DUPLICATEID>\n";
  e += "  <GROUP>検証用リスト</GROUP>\n";
  e += "  <DUMPINFO>ROM dump verified / ダンプ確認済み</DUMPINFO>\n";
  e += "</GAME>\n";
  return e;
}

constexpr const char *kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAFILE>\n";
constexpr const char *kTail = "</DATAFILE>\n";

GameList Build(const std::string &name, size_t targetBytes, size_t entries) {
  GameList list{name, kHead, {}};
  // Which entry is last is known only for a count; for a size, the list is built once to
  // find the count and then again with the last entry's CRC padded.
  if (entries == 0) {
    size_t size = list.text.size() + std::char_traits<char>::length(kTail);
    for (size_t i = 0;; ++i) {
      const size_t next = Entry(i, Crc(i, false)).size();
      if (size + next > targetBytes) break;
      size += next;
      ++entries;
    }
  }
  for (size_t i = 0; i < entries; ++i) {
    list.crcs.push_back(Crc(i, i + 1 == entries));
    list.text += Entry(i, list.crcs.back());
  }
  list.text += kTail;
  return list;
}

}  // namespace

GameList ListOfSize(const std::string &name, size_t targetBytes) {
  return Build(name, targetBytes, 0);
}

GameList ListOfEntries(const std::string &name, size_t entries) {
  return Build(name, 0, entries);
}

std::string LastCrcUnpadded(const GameList &list) { return list.crcs.back().substr(2); }

GameList WithoutDeclaration(GameList list, const std::string &name) {
  const size_t end = list.text.find("?>");
  list.text.erase(0, list.text.find('\n', end) + 1);
  list.name = name;
  return list;
}

GameList WithMarkerAttributes(GameList list, const std::string &name) {
  std::string text;
  text.reserve(list.text.size() + list.crcs.size() * 16);
  size_t at = 0, entry = 0;
  for (size_t found; (found = list.text.find("<GAME>", at)) != std::string::npos; at = found + 6) {
    text.append(list.text, at, found - at);
    text += "<GAME id=\"" + std::to_string(++entry) + "\">";
  }
  text.append(list.text, at, std::string::npos);
  list.text = std::move(text);
  list.name = name;
  return list;
}

std::vector<size_t> FillReads(const GameList &list) {
  const std::string &t = list.text;
  const size_t declarationEnd = t.find("?>");
  std::vector<size_t> reads;
  size_t at = 0;
  for (const std::string &crc : list.crcs) {
    // The CRCs are unique and in list order: each key lies after the one before.
    const std::string key = ">" + crc + "</ROMCRC>";
    at = t.find(key, at);
    const bool settled = declarationEnd != std::string::npos && declarationEnd < at;
    const size_t entry = t.rfind("<GAME>", at);
    for (const char *tag : kFieldTags) {
      const std::string open = "<" + std::string(tag) + ">";
      const size_t begin = t.find(open, entry) + open.size();
      const size_t end = t.find("</" + std::string(tag) + ">", begin);
      const bool ascii = std::all_of(t.begin() + begin, t.begin() + end,
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      reads.push_back(ascii || settled ? at + key.size() : t.size());
    }
  }
  return reads;
}

}  // namespace quorvel::bench
