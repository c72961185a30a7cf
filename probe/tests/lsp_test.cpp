// lsp_test.cpp - the language server's parts: its JSON, its framing, positions between
// the editor's text and the list's bytes, and the edits it hands the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fix/list_fixer.h"
#include "lint/lint_codes.h"
#include "lsp/code_actions.h"
#include "lsp/document_diagnostics.h"
#include "lsp/entry_hover.h"
#include "lsp/file_uri.h"
#include "lsp/framing.h"
#include "lsp/json.h"
#include "lsp/list_document.h"
#include "platform/codepage.h"

namespace quorvel::probe::lsp {
namespace {

constexpr PositionEncoding kUtf16 = PositionEncoding::kUtf16;
constexpr PositionEncoding kUtf8 = PositionEncoding::kUtf8;

// --- JSON -------------------------------------------------------------------------------

TEST(LspJson, ReadsWhatClientsSend) {
  std::string error;
  const auto json = ParseJson(
      R"( {"id": 12, "s": "a\"\\\/\b\f\n\r\t\u00e9\ud834\udd1e", "n": -1.5e3, "t": true, "z": null, "a": [1, [2]]} )",
      &error);
  ASSERT_TRUE(json) << error;
  EXPECT_EQ((*json)["id"].Integer(), 12);
  EXPECT_EQ((*json)["id"].Write(), "12");
  EXPECT_EQ((*json)["s"].String(), "a\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9D\x84\x9E");
  EXPECT_EQ((*json)["n"].NumberText(), "-1.5e3");
  EXPECT_FALSE((*json)["n"].Integer());
  EXPECT_TRUE((*json)["t"].Bool());
  EXPECT_TRUE((*json)["z"].IsNull());
  EXPECT_EQ((*json)["a"].Items().size(), 2u);
  EXPECT_TRUE((*json)["missing"]["deeper"].IsNull());
}

TEST(LspJson, TextIsAlwaysWellFormedUtf8) {
  // A lone surrogate, a high one before a non-surrogate escape, and raw bytes that are
  // not UTF-8: each a U+FFFD, the rest kept.
  const auto json = ParseJson("[\"\\udc00x\", \"\\ud800\\u0041\", \"a\xFF\xC3\"]", nullptr);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->Items()[0].String(), "\xEF\xBF\xBDx");
  EXPECT_EQ(json->Items()[1].String(), "\xEF\xBF\xBD" "A");
  EXPECT_EQ(json->Items()[2].String(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  std::string written;
  WriteJsonString(written, std::string("\x1B\x7F\n\xE9", 4));
  EXPECT_EQ(written, "\"\\u001b\\u007f\\n\xEF\xBF\xBD\"");
}

TEST(LspJson, RefusesBadText) {
  for (const char *bad : {"", "{", "[1,]", "{\"a\":1,}", "01", "1.", "-", "\"a", "\"\x01\"", "tru", "{} x",
                          "\"\\x\"", "\"\\u12G4\"", "{1:2}"}) {
    std::string error;
    EXPECT_FALSE(ParseJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // Nesting that would exhaust the stack is refused, up to the limit accepted.
  EXPECT_FALSE(ParseJson(std::string(100000, '['), nullptr));
  const std::string deep = std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']');
  EXPECT_TRUE(ParseJson(deep, nullptr));
}

// --- Framing ----------------------------------------------------------------------------

std::vector<Frame> FeedAll(FrameReader &reader, const std::string &bytes, size_t step) {
  std::vector<Frame> frames;
  for (size_t i = 0; i < bytes.size(); i += step) {
    reader.Feed(std::string_view(bytes).substr(i, step));
    while (auto frame = reader.Next()) frames.push_back(*frame);
  }
  return frames;
}

TEST(LspFraming, FramesHoweverTheBytesArrive) {
  const std::string bytes = FrameMessage("{\"a\":1}") + "Content-Type: x\r\ncontent-length:  2 \r\n\r\n[]" +
                            FrameMessage("");
  for (size_t step : {1, 3, 7, 1000}) {
    FrameReader reader(1 << 20);
    const auto frames = FeedAll(reader, bytes, step);
    ASSERT_EQ(frames.size(), 3u) << step;
    EXPECT_EQ(frames[0].body, "{\"a\":1}");
    EXPECT_EQ(frames[1].body, "[]");
    EXPECT_EQ(frames[2].body, "");
    EXPECT_FALSE(reader.Pending());
  }
}

TEST(LspFraming, BadHeadersAndLargeContentAreDroppedAndReadingGoesOn) {
  const std::string large(5000, 'x');
  const std::string bytes = std::string("Content-Length: 1e3\r\n\r\n") + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n" +
                            "Content-Length: " + std::to_string(large.size()) + "\r\n\r\n" + large +
                            FrameMessage("{}");
  for (size_t step : {1, 100, 100000}) {
    FrameReader reader(1000);
    const auto frames = FeedAll(reader, bytes, step);
    ASSERT_EQ(frames.size(), 4u) << step;
    EXPECT_EQ(frames[0].kind, Frame::Kind::kBadHeader);
    EXPECT_EQ(frames[1].kind, Frame::Kind::kBadHeader);
    EXPECT_EQ(frames[2].kind, Frame::Kind::kTooLarge);
    EXPECT_EQ(frames[3].kind, Frame::Kind::kMessage);
    EXPECT_EQ(frames[3].body, "{}");
  }
  // Bytes that never end a header are dropped once past any header's size.
  FrameReader reader(1000);
  const auto frames = FeedAll(reader, std::string(FrameReader::kMaxHeader + 10, 'z') + FrameMessage("1"), 4096);
  ASSERT_GE(frames.size(), 2u);
  for (size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i].kind, Frame::Kind::kBadHeader);
  EXPECT_EQ(frames.back().kind, Frame::Kind::kMessage);
  EXPECT_EQ(frames.back().body, "1");
}

// --- Positions ----------------------------------------------------------------------------

// "星" is E6 98 9F in UTF-8, 90 AF in code page 932; "𝄞" is 4 bytes, 2 UTF-16 units,
// and "??" in code page 932.
const std::string kStar = "\xE6\x98\x9F";
const std::string kClef = "\xF0\x9D\x84\x9E";

TEST(LspPositions, ClientUnitsOnEachLine) {
  const ListDocument document("ab\r\n" + kClef + kStar + "x\rlast", {});
  EXPECT_EQ(document.Lines(), 3u);
  struct Case {
    Position position;
    PositionEncoding encoding;
    size_t offset;
  };
  for (const Case &c : std::vector<Case>{
           {{0, 2}, kUtf16, 2},
           {{0, 9}, kUtf16, 2},          // past the line's end: its end, not the next line
           {{1, 2}, kUtf16, 8},          // after the clef
           {{1, 3}, kUtf16, 11},         // after the star
           {{1, 1}, kUtf16, 4},          // inside the pair: its start
           {{1, 7}, kUtf8, 11},
           {{1, 5}, kUtf8, 8},           // inside the star: its start
           {{2, 4}, kUtf16, 17},
           {{7, 0}, kUtf16, 17},         // past the last line: the end
       }) {
    EXPECT_EQ(document.TextOffset(c.position, c.encoding), c.offset) << c.position.line << ":" << c.position.character;
  }
  EXPECT_EQ(document.PositionOfByte(11, kUtf16), (Position{1, 3}));
  EXPECT_EQ(document.PositionOfByte(11, kUtf8), (Position{1, 7}));
  EXPECT_EQ(document.PositionOfByte(9, kUtf16), (Position{1, 2}));
  EXPECT_EQ(document.PositionOfByte(9, kUtf16, true), (Position{1, 3}));
  // Inside CR LF: the line's end, or rounding up the next line's start.
  EXPECT_EQ(document.PositionOfByte(3, kUtf16), (Position{0, 2}));
  EXPECT_EQ(document.PositionOfByte(3, kUtf16, true), (Position{1, 0}));
  EXPECT_EQ(document.LineEnd(2, kUtf16), (Position{1, 4}));
}

TEST(LspPositions, Cp932ListsAreJudgedInTheirOwnBytes) {
  ListDocument document("<T>" + kStar + kClef + "\xEF\xBD\xB1" "x</T>\n<U>", {true, false});
  // 星 as 90 AF, the clef as two default characters, half-width ｱ as B1.
  EXPECT_EQ(document.Bytes(), "<T>\x90\xAF??\xB1x</T>\n<U>");
  EXPECT_EQ(document.Bytes(), platform::Utf8ToCp932Portable(document.Text()));
  EXPECT_EQ(document.PositionOfByte(5, kUtf16), (Position{0, 4}));   // after 星
  EXPECT_EQ(document.PositionOfByte(4, kUtf16), (Position{0, 3}));   // its trail byte: its start
  EXPECT_EQ(document.PositionOfByte(4, kUtf16, true), (Position{0, 4}));
  EXPECT_EQ(document.PositionOfByte(8, kUtf8), (Position{0, 13}));  // after ｱ: 3 + 3 + 4 + 3
  EXPECT_EQ(document.PositionOfByte(14, kUtf16), (Position{1, 0}));
  EXPECT_EQ(document.ByteOffset({0, 7}, kUtf16), 8u);
  EXPECT_EQ(document.BytesAsText("\x90\xAF"), kStar);
  // An edit in client positions changes both forms.
  document.Replace({0, 3}, {0, 4}, "\xE5\xA1\x94", kUtf16);  // 星 → 塔 (93 83)
  EXPECT_EQ(document.Bytes(), "<T>\x93\x83??\xB1x</T>\n<U>");
  EXPECT_EQ(document.LineOfByte(14), 2u);
}

TEST(LspPositions, AHiddenByteOrderMarkStaysBeforeTheText) {
  const ListDocument document("<a>\n", {false, true});
  EXPECT_EQ(document.Bytes(), "\xEF\xBB\xBF<a>\n");
  EXPECT_EQ(document.PositionOfByte(4, kUtf16), (Position{0, 1}));
  EXPECT_EQ(document.ByteOffset({0, 0}, kUtf16), 3u);
  // An editor that shows the mark has it in the text: not twice.
  EXPECT_EQ(ListDocument("\xEF\xBB\xBF<a>", {false, true}).Bytes(), "\xEF\xBB\xBF<a>");
}

TEST(LspPositions, TheEncodingOnDisk) {
  struct Case {
    std::string bytes;
    bool cp932, bom;
  };
  for (const Case &c : std::vector<Case>{
           {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", false, false},
           {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>", true, false},
           {"<?xml version='1.0' encoding='windows-31j'?>", true, false},
           {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>" + kStar, false, false},  // the bytes tell
           {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\x90\xAF", true, false},
           {"\xEF\xBB\xBF" + kStar, false, true},
           {"\xEF\xBB\xBF\x90\xAF", true, true},
           {"", false, false},
       }) {
    const ListEncoding encoding = EncodingOfBytes(c.bytes);
    EXPECT_EQ(encoding.cp932, c.cp932) << c.bytes;
    EXPECT_EQ(encoding.bom, c.bom) << c.bytes;
  }
}

TEST(LspFileUri, PathsAndUris) {
  EXPECT_EQ(PathOfFileUri("file:///tmp/a%20b.xml"), "/tmp/a b.xml");
  EXPECT_EQ(PathOfFileUri("FILE://localhost/tmp/%E6%98%9F.xml"), "/tmp/" + kStar + ".xml");
  EXPECT_FALSE(PathOfFileUri("file://server/share/a.xml"));
  EXPECT_FALSE(PathOfFileUri("untitled:Untitled-1"));
  EXPECT_FALSE(PathOfFileUri("file:///tmp/a%00b"));
  EXPECT_FALSE(PathOfFileUri("file:///tmp/a%2"));
  EXPECT_EQ(FileUriOfPath("/tmp/a b#" + kStar), "file:///tmp/a%20b%23%E6%98%9F");
  EXPECT_EQ(PathOfFileUri(FileUriOfPath("/x/y z/" + kStar)), "/x/y z/" + kStar);
}

// --- Diagnostics and edits ----------------------------------------------------------------

void ApplyTo(ListDocument &copy, const Json &textEdit) {
  const Json &range = textEdit["range"];
  copy.Replace({static_cast<size_t>(*range["start"]["line"].Integer()),
                static_cast<size_t>(*range["start"]["character"].Integer())},
               {static_cast<size_t>(*range["end"]["line"].Integer()),
                static_cast<size_t>(*range["end"]["character"].Integer())},
               textEdit["newText"].String(), kUtf16);
}

std::string Apply(const ListDocument &document, const Json &textEdit) {
  ListDocument copy = document;
  ApplyTo(copy, textEdit);
  return copy.Bytes();
}

TEST(LspEdits, AFixItInsideADoubleByteCharacterTakesItWhole) {
  // A code-page-932 list holding 塔星 (93 83 90 AF): a fix-it on bytes 4 and 5, the trail
  // byte of one character and the lead byte of the next, becomes an edit of both whole
  // characters, and the list comes out as the bytes the fix-it meant (93 84 90 AF, 塘星).
  const ListDocument document("<T>\xE5\xA1\x94\xE6\x98\x9F" "a</T>\n", {true, false});
  ASSERT_EQ(document.Bytes(), "<T>\x93\x83\x90\xAF" "a</T>\n");
  const lint::Edit edit{4, 6, "\x84\x90"};
  const Json textEdit = *TextEditJson(edit, document, kUtf16);
  EXPECT_EQ(textEdit["range"].Write(), R"({"end":{"character":5,"line":0},"start":{"character":3,"line":0}})");
  std::string expected = document.Bytes();
  expected.replace(4, 2, "\x84\x90");
  EXPECT_EQ(Apply(document, textEdit), expected);
}

TEST(LspEdits, DiagnosticRangesByColumnOrWholeLine) {
  const ListDocument document("<a>\n  " + kClef + "<TITLE>x</TITLE>\n", {});
  lint::Diagnostic d;
  d.check = lint::Check::kElementAttributes;
  d.line = 2;
  EXPECT_EQ(RangeJson(DiagnosticRange(d, document, kUtf16)).Write(),
            R"({"end":{"character":20,"line":1},"start":{"character":0,"line":1}})");
  d.column = 4;
  d.begin = 10;  // the "<" of <TITLE>
  d.end = 17;
  EXPECT_EQ(RangeJson(DiagnosticRange(d, document, kUtf16)).Write(),
            R"({"end":{"character":11,"line":1},"start":{"character":4,"line":1}})");
  EXPECT_EQ(RangeJson(DiagnosticRange(d, document, kUtf8)).Write(),
            R"({"end":{"character":13,"line":1},"start":{"character":6,"line":1}})");
  const Json json = DiagnosticJson(d, document, kUtf16);
  EXPECT_EQ(json["code"].String(), "element-attributes");
  EXPECT_EQ(json["severity"].Integer(), 1);
  EXPECT_EQ(json["source"].String(), "quorvel");
}

const char kEntries[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATAFILE>\r\n"
    "  <GAME>\r\n  <ROMCRC>0A1B2C3D</ROMCRC><TITLE>a</TITLE><PUBLISHER>b</PUBLISHER><SOURCEROM>c</SOURCEROM>"
    "<IM2CRC>1</IM2CRC><IM1CRC>1997/05/09</IM1CRC><LOCATION>1</LOCATION><RELEASENUMBER>1</RELEASENUMBER>"
    "<SAVETYPE>1999</SAVETYPE>\r\n</GAME><GAME><ROMCRC>1A1B2C3D</ROMCRC><TITLE>a</TITLE><PUBLISHER>b</PUBLISHER>"
    "<SOURCEROM>c</SOURCEROM><IM2CRC>1</IM2CRC><IM1CRC>1998年</IM1CRC><LOCATION>26</LOCATION>"
    "<RELEASENUMBER>1</RELEASENUMBER><SAVETYPE>1999</SAVETYPE></GAME>\r\n</DATAFILE>\r\n";

TEST(LspEdits, TheIgnoreCommentSilencesTheCheckOnItsEntryOnly) {
  const ListDocument document(kEntries, {});
  const std::vector<lint::Diagnostic> before = LintDocument(document);
  ASSERT_EQ(before.size(), 2u);
  for (size_t i = 0; i < before.size(); ++i) {
    const std::optional<lint::Edit> edit = IgnoreEdit(before[i], document);
    ASSERT_TRUE(edit);
    const std::string after = Apply(document, *TextEditJson(*edit, document, kUtf16));
    const std::vector<lint::Diagnostic> left = LintDocument(ListDocument(after, {}));
    ASSERT_EQ(left.size(), 1u) << after;
    EXPECT_EQ(left[0].check, before[1 - i].check) << after;
    const std::string comment = std::string("<!-- lint-ignore: ") + lint::InfoOf(before[i].check).code + " -->";
    // An indented marker at a line's start: a line of its own, indented, with the list's
    // line break; one after other markup: just before it.
    EXPECT_NE(after.find(i == 0 ? "  " + comment + "\r\n  <GAME>" : "</GAME>" + comment + "<GAME>"), std::string::npos)
        << after;
  }
  // An entry without a key, its marker indented: the comment goes before its own marker.
  std::string keyless = kEntries;
  keyless.replace(keyless.find("<ROMCRC>1A1B2C3D</ROMCRC>"), 25, "").replace(keyless.find("</GAME><GAME>"), 13,
                                                                            "</GAME>\r\n  <GAME>");
  const ListDocument withoutKey(keyless, {});
  const std::vector<lint::Diagnostic> missing = LintDocument(withoutKey);
  const auto keyMissing = std::find_if(missing.begin(), missing.end(),
                                       [](const lint::Diagnostic &d) { return d.check == lint::Check::kKeyMissing; });
  ASSERT_NE(keyMissing, missing.end());
  const std::string silenced = Apply(withoutKey, *TextEditJson(*IgnoreEdit(*keyMissing, withoutKey), withoutKey, kUtf16));
  for (const lint::Diagnostic &d : LintDocument(ListDocument(silenced, {}))) {
    EXPECT_NE(d.check, lint::Check::kKeyMissing) << silenced;
  }
  EXPECT_NE(silenced.find("\r\n  <!-- lint-ignore: key-missing -->\r\n  <GAME><TITLE>"), std::string::npos) << silenced;
  // Used twice on one entry: one comment naming both codes.
  std::string twice = kEntries;
  twice.replace(twice.find("<LOCATION>1<"), 12, "<LOCATION>x<");
  ListDocument both(twice, {});
  for (int round = 0; round < 2; ++round) {
    const std::vector<lint::Diagnostic> found = LintDocument(both);
    ASSERT_EQ(found.size(), 3u - round) << both.Text();
    both = ListDocument(Apply(both, *TextEditJson(*IgnoreEdit(found[0], both), both, kUtf16)), {});
  }
  EXPECT_NE(both.Text().find("  <!-- lint-ignore: date-form country-code -->\r\n  <GAME>"), std::string::npos)
      << both.Text();
  EXPECT_EQ(LintDocument(both).size(), 1u);
  // The verdict on the whole list belongs to no entry.
  lint::Diagnostic verdict;
  verdict.line = 1;
  EXPECT_FALSE(IgnoreEdit(verdict, document));
}

std::string Declaring(const char *encoding) {
  std::string text = kEntries;
  return text.replace(text.find("UTF-8"), 5, encoding);
}

// The edits applied as an editor applies them: from the last, as their positions are of
// the text before any of them.
std::string ApplyAll(const ListDocument &document, const std::vector<lint::Edit> &edits) {
  ListDocument copy = document;
  for (size_t k = edits.size(); k-- > 0;) {
    const std::optional<Json> json = TextEditJson(edits[k], document, kUtf16);
    EXPECT_TRUE(json);
    if (!json) return {};
    ApplyTo(copy, *json);
  }
  return copy.Bytes();
}

TEST(LspEdits, FixAllIsWhatFixWrites) {
  for (const bool cp932 : {false, true}) {
    SCOPED_TRACE(cp932 ? "code page 932" : "UTF-8");
    const ListDocument document(Declaring(cp932 ? "Shift_JIS" : "UTF-8"), {cp932, false});
    const std::vector<lint::Edit> edits = FixAllEdits(document);
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(ApplyAll(document, edits), fix::FixText(document.Bytes()));
    const ListDocument fixed(document.BytesAsText(fix::FixText(document.Bytes())), {cp932, false});
    EXPECT_TRUE(FixAllEdits(fixed).empty());
  }
  // A list with mistakes far apart, lines joined and one misspelt element gets an edit per
  // place, each no larger than its change, and exactly what --fix writes.
  std::string entries;
  for (int k = 0; k < 200; ++k) {
    char entry[600];
    std::snprintf(entry, sizeof entry,
                  "<GAME>\n<ROMCRC>%08X</ROMCRC>\n<TITLE>%s</TITLE>\n<PUBLISHER>b</PUBLISHER>\n"
                  "<SOURCEROM>c</SOURCEROM>\n<IM2CRC>1</IM2CRC>\n<IM1CRC>%s</IM1CRC>\n<LOCATION>1</LOCATION>\n"
                  "<RELEASENUMBER>1</RELEASENUMBER>\n<SAVETYPE>1999</SAVETYPE>\n</GAME>\n",
                  0x10000000u + static_cast<unsigned>(k), k == 50 ? "two\n  lines" : "t",
                  k % 40 == 7 ? "1997/05/09" : "1997\xE5\xB9\xB4");
    entries += entry;
  }
  const ListDocument large("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATAFILE>\n" + entries + "</DATAFILE>\n", {});
  const std::vector<lint::Edit> edits = FixAllEdits(large);
  EXPECT_EQ(ApplyAll(large, edits), fix::FixText(large.Bytes()));
  EXPECT_EQ(edits.size(), 6u);
  for (const lint::Edit &edit : edits) EXPECT_LE(edit.end - edit.begin, 16u) << edit.replacement;
}

TEST(LspEdits, ACorrectionTheEditorCouldNotSaveIsNotOffered) {
  // A code-page-932 list declared UTF-8: whatever --fix makes of it, "fix all" is offered
  // only where the editor, holding the list as code page 932, can save every edit of it.
  const ListDocument document(kEntries, {true, false});
  const std::vector<lint::Edit> edits = FixAllEdits(document);
  const bool saveable = std::all_of(edits.begin(), edits.end(), [&](const lint::Edit &edit) {
    return TextEditJson(edit, document, kUtf16).has_value();
  });
  const std::vector<lint::Diagnostic> diagnostics = LintDocument(document);
  const Json actions = CodeActions({"file:///a.xml", {{0, 0}, {99, 0}}, {"source.fixAll"}}, diagnostics, document, kUtf16);
  EXPECT_EQ(actions.Items().empty(), edits.empty() || !saveable) << actions.Write();
  // Likewise bytes that are not UTF-8 in a UTF-8 list.
  const ListDocument utf8("<a>b</a>", {});
  EXPECT_FALSE(TextEditJson(lint::Edit{3, 4, "\x90\xAF"}, utf8, kUtf16));
  EXPECT_TRUE(TextEditJson(lint::Edit{3, 4, kStar}, utf8, kUtf16));
}

TEST(LspEdits, ActionsAreOfferedByKindAndLine) {
  const ListDocument document(kEntries, {});
  std::vector<lint::Diagnostic> diagnostics = LintDocument(document);
  ASSERT_EQ(diagnostics.size(), 2u);
  diagnostics[0].fixes = {lint::Edit{0, 0, "x"}};  // by hand, as the engine attaches them
  const auto titles = [&](size_t line, std::vector<std::string> only) {
    CodeActionRequest request{"file:///a.xml", {{line, 0}, {line, 0}}, std::move(only)};
    std::vector<std::string> kinds;
    const Json actions = CodeActions(request, diagnostics, document, kUtf16);
    for (const Json &action : actions.Items()) {
      kinds.push_back(action["kind"].String() + (action["isPreferred"].Bool() ? "!" : ""));
    }
    return kinds;
  };
  const size_t first = diagnostics[0].line - 1;
  EXPECT_EQ(titles(first, {}), (std::vector<std::string>{"quickfix!", "quickfix", "source.fixAll"}));
  EXPECT_EQ(titles(first, {"quickfix"}), (std::vector<std::string>{"quickfix!", "quickfix"}));
  EXPECT_EQ(titles(first, {"source"}), (std::vector<std::string>{"source.fixAll"}));
  EXPECT_EQ(titles(0, {"quickfix"}), (std::vector<std::string>{}));
}

TEST(LspHover, TheEntryUnderTheCursor) {
  const std::string list = "<X><ROMCRC>00000000</ROMCRC><GAME><ROMCRC>0A1B2C3D</ROMCRC><TITLE>t</TITLE>"
                           "<game><TITLE>no key</TITLE><GAME><romcrc>5E</romcrc>";
  EXPECT_FALSE(CrcAt(list, 5));                        // before the first marker
  EXPECT_EQ(CrcAt(list, list.find("<GAME>")), "0A1B2C3D");  // on the marker itself
  EXPECT_EQ(CrcAt(list, list.find("<TITLE>t")), "0A1B2C3D");
  EXPECT_FALSE(CrcAt(list, list.find("no key")));
  EXPECT_EQ(CrcAt(list, list.size() - 1), "5E");
  std::string withNul = list;
  withNul[list.find("<TITLE>t")] = '\0';
  EXPECT_FALSE(CrcAt(withNul, list.size() - 1));       // past the NUL the host never reads
  EXPECT_EQ(MarkdownText("a|b*c\x1B"), "a\\|b\\*c\\\\x1B");
}

}  // namespace
}  // namespace quorvel::probe::lsp
