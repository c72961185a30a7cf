// lookup_test.cpp - how an entry and its element are found, converted and decoded, seen
// through GetTitle (the lookup is the same for every getter and both deliverables).
#include <gtest/gtest.h>

#include "tests/support/field_case.h"
#include "tests/support/game_list.h"
#include "tests/support/japanese.h"
#include "tests/support/plugin_library.h"

namespace quorvel::test {
namespace {

// -512 comes back when no key element holds any form of the CRC; -513 comes back when the key is
// found but its entry or its element is not.
constexpr int32_t kKeyNotFound = -512;
constexpr int32_t kFieldNotFound = -513;

std::string Titled(const std::string &crc, const std::string &title) {
  return Game(crc, {{"TITLE", title}});
}

// Each row gives the list, the CRC as passed, the kind, the output size, then the expected result
// and text. Kinds 0 and 32 pad to eight characters, kind 1 pads to four and kind 2 uses the CRC as
// passed. The CRC matches without regard to letter case, so "abcdef" finds "00ABCDEF".
std::vector<FieldCase> KeyCases() {
  // The padded form of "ABCDEF" sits in the second entry, so a hit with result 6 ("Padded") shows
  // the padding was applied.
  const std::string padded = GameList({Titled("12345678", "Other"), Titled("00ABCDEF", "Padded")});
  // A plain key comes before the padded one: kind 0 must still answer "Padded", while kind 2
  // answers "Plain" (result 5).
  const std::string plainFirst = GameList({Titled("ABCDEF", "Plain"), Titled("00ABCDEF", "Padded")});
  const std::string short4 = GameList({Titled("001F", "Four")});
  // A CRC that appears as element text outside a key element is no key, and white space around the
  // CRC stops a match. Attributes on the key's open tag still match, since the key is looked for
  // from that tag's closing '>'.
  return {
      {"empty list", "", "12345678", 0, 64, kKeyNotFound, ""},
      {"crc in no key element", padded, "DEADBEEF", 0, 64, kKeyNotFound, ""},
      {"crc as element text elsewhere", GameList({Game("1", {{"TITLE", "12345678"}})}), "12345678", 2,
       64, kKeyNotFound, ""},
      {"kind 0 pads six characters to eight", padded, "abcdef", 0, 64, 6, "Padded"},
      {"kind 32 pads like kind 0", padded, "ABCDEF", 32, 64, 6, "Padded"},
      {"kind 1 pads to four", short4, "1f", 1, 64, 4, "Four"},
      {"kind 2 does not pad", padded, "ABCDEF", 2, 64, kKeyNotFound, ""},
      {"kind 2 finds the crc as passed", plainFirst, "abcdef", 2, 64, 5, "Plain"},
      {"a crc longer than its width is not shortened",
       GameList({Titled("12345678", "Eight"), Titled("123456789", "Nine")}), "123456789", 0, 64, 4,
       "Nine"},
      {"the padded key wins over an earlier plain key", plainFirst, "abcdef", 0, 64, 6, "Padded"},
      {"the plain key when no padded key exists",
       GameList({Titled("ABCDEF", "Plain")}), "ABCDEF", 0, 64, 5, "Plain"},
      {"empty crc looks for eight zeros first",
       GameList({Titled("", "Empty"), Titled("00000000", "Zeros")}), "", 0, 64, 5, "Zeros"},
      {"empty crc then an empty key element", GameList({Titled("", "Empty")}), "", 0, 64, 5, "Empty"},
      {"two entries with one crc: the first",
       GameList({Titled("12345678", "First"), Titled("12345678", "Second")}), "12345678", 0, 64, 5,
       "First"},
      {"mixed case markup and crc, value keeps its case",
       "<?xml?><Game><RomCrc>abCD1234</rOMcrc><title>MiXed</TITLE></game>", "ABcd1234", 0, 64, 5,
       "MiXed"},
      {"key element with attributes",
       GameList({"<GAME><ROMCRC type=\"crc32\">12345678</ROMCRC><TITLE>Attr</TITLE>"}), "12345678",
       0, 64, 4, "Attr"},
      {"white space around the crc prevents a match",
       GameList({"<GAME><ROMCRC> 12345678 </ROMCRC><TITLE>Spaced</TITLE>"}), "12345678", 0, 64,
       kKeyNotFound, ""},
      {"key at the very end of the text", "<GAME><TITLE>End</TITLE><ROMCRC>12345678</ROMCRC>",
       "12345678", 0, 64, 3, "End"},
  };
}

// The element is looked for only inside the entry that holds the key, from the nearest entry
// marker before it. A marker only after the key, an element only in a later entry, a close tag
// reached only in the next entry, or an open tag with attributes all give -513.
std::vector<FieldCase> EntryAndFieldCases() {
  // A size query (output size 0) answers the value's byte count plus one, so an empty element
  // gives 0 on a fetch and 1 on a query. White space and line breaks are kept: 18 bytes here.
  return {
      {"no entry marker before the key", "<TITLE>Loose</TITLE><ROMCRC>12345678</ROMCRC>",
       "12345678", 0, 64, kFieldNotFound, ""},
      {"an entry marker only after the key",
       "<ROMCRC>12345678</ROMCRC><GAME><TITLE>Later</TITLE>", "12345678", 0, 64, kFieldNotFound,
       ""},
      {"element before the key within the entry",
       "<GAME><TITLE>Before</TITLE><ROMCRC>12345678</ROMCRC></GAME>", "12345678", 0, 64, 6,
       "Before"},
      {"element missing here but present in a later entry: not borrowed",
       GameList({Game("12345678", {{"PUBLISHER", "Maker"}}), Titled("87654321", "Next game")}),
       "12345678", 0, 64, kFieldNotFound, ""},
      {"element missing everywhere", GameList({Game("12345678", {{"PUBLISHER", "Maker"}})}),
       "12345678", 0, 64, kFieldNotFound, ""},
      {"close tag only in the next entry",
       GameList({"<GAME><ROMCRC>12345678</ROMCRC><TITLE>Open", Titled("87654321", "B")}),
       "12345678", 0, 64, kFieldNotFound, ""},
      {"value runs to the end of the text", "<GAME><ROMCRC>12345678</ROMCRC><TITLE>no end",
       "12345678", 0, 64, kFieldNotFound, ""},
      {"open tag with attributes is not the element",
       GameList({Game("12345678", {{"TITLE lang=\"en\"", "x"}})}), "12345678", 0, 64,
       kFieldNotFound, ""},
      {"empty element", GameList({Titled("12345678", "")}), "12345678", 0, 64, 0, ""},
      {"empty element, size query", GameList({Titled("12345678", "")}), "12345678", 0, 0, 1, ""},
      {"line breaks and white space are kept",
       GameList({Titled("12345678", "\n  Two\r\n  lines  \n")}), "12345678", 0, 64, 18,
       "\n  Two\r\n  lines  \n"},
      {"the last entry of the list",
       GameList({Titled("11111111", "A"), Titled("22222222", "B"), Titled("33333333", "Last")}),
       "33333333", 0, 64, 4, "Last"},
  };
}

// UTF-8 named in the declaration in any letter case, or anywhere in a text with no declaration,
// makes the value convert; a "UTF-8" after the declaration's "?>" does not count. The converted
// title is 6 bytes against 9 unconverted, so the result alone tells the two apart.
std::vector<FieldCase> EncodingCases() {
  const std::string nihongo = jp::kNihongoUtf8;
  const std::string sjis = jp::kNihongoSjis;
  // A fetch keeps output size minus one bytes. With 4, three bytes come back and the third is a
  // lone lead byte; the converted value cut at 3 gives two.
  return {
      {"UTF-8 declaration converts", GameList({Titled("12345678", nihongo)}), "12345678", 0, 64, 6,
       sjis},
      {"lower-case utf-8 in the declaration converts",
       GameList({Titled("12345678", nihongo)}, "<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
       "12345678", 0, 64, 6, sjis},
      {"no declaration, utf-8 anywhere in the text converts",
       "<DATAFILE comment=\"Utf-8\">" + Titled("12345678", nihongo), "12345678", 0, 64, 6, sjis},
      {"Shift_JIS declaration passes bytes through",
       GameList({Titled("12345678", sjis)}, kSjisDeclaration), "12345678", 0, 64, 6, sjis},
      {"UTF-8 after the declaration does not count",
       GameList({Titled("12345678", nihongo)}, "<?xml version=\"1.0\"?><!-- UTF-8 -->"),
       "12345678", 0, 64, 9, nihongo},
      {"size query counts converted bytes", GameList({Titled("12345678", nihongo)}), "12345678", 0,
       0, 7, ""},
      {"cut inside a double-byte character leaves the lead byte",
       GameList({Titled("12345678", sjis)}, kSjisDeclaration), "12345678", 0, 4, 3,
       "\x93\xFA\x96"},
      {"cut of a converted value", GameList({Titled("12345678", nihongo)}), "12345678", 0, 3, 2,
       "\x93\xFA"},
  };
}

// A list whose declaration is settled only after the key: the question is left open by
// the key's search and answered only for a value that is not ASCII alone.
std::vector<FieldCase> EncodingSettledAfterTheKeyCases() {
  const std::string nihongo = jp::kNihongoUtf8;
  const std::string sjis = jp::kNihongoSjis;
  // Here the key's search leaves the declaration open, so what follows the entry decides: "?>"
  // before "UTF-8" passes the bytes (9), and a later "utf-8" converts them (6).
  const std::string game = Titled("12345678", nihongo);
  // The ASCII-only row comes back as it stands, 14 bytes, whatever the trailing "UTF-8" says.
  std::vector<FieldCase> cases = {
      {"no declaration, utf-8 only after the key converts", game + "<!-- utf-8 -->", "12345678", 0,
       64, 6, sjis},
      {"no declaration, \"?>\" after the key before utf-8: bytes pass", game + "<?pi?>UTF-8",
       "12345678", 0, 64, 9, nihongo},
      {"no declaration, utf-8 nowhere: bytes pass", game, "12345678", 0, 64, 9, nihongo},
      {"an ASCII value of a list with no declaration", Titled("12345678", "Plain & simple") + "UTF-8",
       "12345678", 0, 64, 14, "Plain & simple"},
  };
  // One byte past ASCII anywhere in the value, a few words in: a lone continuation byte,
  // which the conversion makes the default character.
  for (size_t ascii : {0, 1, 7, 8, 9, 15, 16, 17, 31}) {
    // The prefix lengths put the byte 0x80 just before, at and after offsets 8 and 16 of the
    // value. For example, with 8 the title "aaaaaaaa" 0x80 "z" comes back as "aaaaaaaa?z", giving
    // result 10.
    const std::string prefix(ascii, 'a');
    cases.push_back({"utf-8 after the key, one byte 0x80 after " + std::to_string(ascii) + " bytes",
                     Titled("12345678", prefix + "\x80z") + "utf-8", "12345678", 0, 64,
                     static_cast<int32_t>(ascii + 2), prefix + "?z"});
  }
  return cases;
}

// Entities are decoded in one pass, so "&amp;lt;" yields "&lt;" and not "<". Only the five named
// ones are decoded; numeric references, unknown names and "&AMP;" stay as written.
std::vector<FieldCase> EntityCases() {
  auto titled = [](const std::string &title) { return GameList({Titled("12345678", title)}); };
  // A size query counts decoded bytes: "A&amp;B" becomes "A&B", 3 bytes, answered as 4.
  return {
      {"the five entities", titled("&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;"), "12345678", 0,
       64, 13, "<a> & \"b\" 'c'"},
      {"an escaped entity is decoded once", titled("&amp;lt;"), "12345678", 0, 64, 4, "&lt;"},
      {"an escaped ampersand is decoded once", titled("&amp;amp;"), "12345678", 0, 64, 5, "&amp;"},
      {"numeric references and unknown entities stay", titled("&#38; &nbsp; & &AMP;"), "12345678",
       0, 64, 20, "&#38; &nbsp; & &AMP;"},
      {"size query counts decoded bytes", titled("A&amp;B"), "12345678", 0, 0, 4, ""},
      {"decoded after conversion", titled(std::string(jp::kNihongoUtf8) + "&amp;"), "12345678", 0,
       64, 7, std::string(jp::kNihongoSjis) + "&"},
  };
}

// The parameter is a deliverable's name, so each table runs against every library in kDeliverables
// through its GetTitle.
class Lookup : public ::testing::TestWithParam<const char *> {};

TEST_P(Lookup, FindsTheKey) {
  for (const FieldCase &c : KeyCases()) ExpectText(LoadPlugin(GetParam()).GetTitle, c);
}

TEST_P(Lookup, FindsTheEntryAndItsElement) {
  for (const FieldCase &c : EntryAndFieldCases()) ExpectText(LoadPlugin(GetParam()).GetTitle, c);
}

TEST_P(Lookup, ConvertsDeclaredUtf8) {
  for (const FieldCase &c : EncodingCases()) ExpectText(LoadPlugin(GetParam()).GetTitle, c);
}

TEST_P(Lookup, ConvertsWhenUtf8IsNamedOnlyAfterTheKey) {
  for (const FieldCase &c : EncodingSettledAfterTheKeyCases()) {
    ExpectText(LoadPlugin(GetParam()).GetTitle, c);
  }
}

TEST_P(Lookup, DecodesEntitiesOnce) {
  for (const FieldCase &c : EntityCases()) ExpectText(LoadPlugin(GetParam()).GetTitle, c);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Lookup, ::testing::ValuesIn(kDeliverables));

}  // namespace
}  // namespace quorvel::test
