// lsp_fuzz.cpp - the language server's parts on any bytes: what a client sends may be
// anything, and so may the list in the editor.
//
// Input: bytes, read three ways. For every input:
//   - as a stream of messages cut into pieces of every size: the reader never crashes,
//     and each body that parses writes out as JSON that parses to the same JSON;
//   - as the editor's text (made well-formed as the protocol's strings are) of a UTF-8 and
//     of a code-page-932 list: every byte offset becomes a position that gives back the
//     offset it was moved to (the character's start, or with rounding up its end), in
//     UTF-16 and UTF-8 positions alike;
//   - an edit of some of those bytes, where it is offered at all, gives exactly the bytes
//     it meant once the editor applies it.
// A check that fails aborts with its message, so libFuzzer and the replay test stop on it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lsp/code_actions.h"
#include "lsp/framing.h"
#include "lsp/json.h"
#include "lsp/list_document.h"

namespace {

using namespace quorvel::probe;
using namespace quorvel::probe::lsp;

[[noreturn]] void Fail(const char *what, std::string_view detail) {
  std::fprintf(stderr, "lsp fuzz: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void Messages(std::string_view bytes) {
  const size_t step = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 17;
  FrameReader reader(4096);
  for (size_t at = 0; at < bytes.size(); at += step) {
    reader.Feed(bytes.substr(at, step));
    while (std::optional<Frame> frame = reader.Next()) {
      if (frame->kind != Frame::Kind::kMessage) continue;
      const std::optional<Json> json = ParseJson(frame->body, nullptr);
      if (!json) continue;
      const std::string written = json->Write();
      const std::optional<Json> again = ParseJson(written, nullptr);
      if (!again || again->Write() != written) Fail("written JSON does not read back the same", written);
    }
  }
  // The whole input as one message body too.
  if (const std::optional<Json> json = ParseJson(bytes, nullptr)) {
    const std::string written = json->Write();
    const std::optional<Json> again = ParseJson(written, nullptr);
    if (!again || again->Write() != written) Fail("written JSON does not read back the same", written);
  }
}

void Positions(const std::string &text, bool cp932) {
  const ListDocument document(text, {cp932, false});
  const std::string &bytes = document.Bytes();
  const size_t limit = bytes.size() < 2048 ? bytes.size() : 2048;
  for (const PositionEncoding encoding : {PositionEncoding::kUtf16, PositionEncoding::kUtf8}) {
    for (size_t b = 0; b <= limit; ++b) {
      uint64_t down = 0, up = 0;
      const Position start = document.PositionOfByte(b, encoding, false, &down);
      const Position end = document.PositionOfByte(b, encoding, true, &up);
      if (down > b || up < b) Fail("an offset moved the wrong way", text);
      if (document.ByteOffset(start, encoding) != down) Fail("a position does not give its offset back", text);
      if (document.ByteOffset(end, encoding) != up) Fail("a rounded position does not give its offset back", text);
    }
  }
  // An edit of the middle third, replaced by the first few bytes.
  const lint::Edit edit{bytes.size() / 3, bytes.size() * 2 / 3, bytes.substr(0, bytes.size() % 7)};
  if (const std::optional<Json> json = TextEditJson(edit, document, PositionEncoding::kUtf16)) {
    ListDocument applied = document;
    const Json &range = (*json)["range"];
    applied.Replace({static_cast<size_t>(*range["start"]["line"].Integer()),
                     static_cast<size_t>(*range["start"]["character"].Integer())},
                    {static_cast<size_t>(*range["end"]["line"].Integer()),
                     static_cast<size_t>(*range["end"]["character"].Integer())},
                    (*json)["newText"].String(), PositionEncoding::kUtf16);
    std::string want = bytes;
    want.replace(edit.begin, edit.end - edit.begin, edit.replacement);
    if (applied.Bytes() != want) Fail("an edit applied gives other bytes than it meant", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  Messages(bytes);
  // The text as the protocol carries it: well-formed UTF-8.
  std::string literal;
  WriteJsonString(literal, bytes);
  const std::optional<Json> text = ParseJson(literal, nullptr);
  if (!text) Fail("a written string does not read back", literal);
  Positions(text->String(), false);
  Positions(text->String(), true);
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }
