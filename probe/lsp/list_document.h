// list_document.h - one open list two ways: the text the editor holds (UTF-8, as the
// protocol carries it) and the bytes the plug-in would read once the editor saves it (the
// same text in the list's own encoding, after the byte-order mark the editor hides), with
// positions converted between the two and the client's lines and characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::probe::lsp {

// How the client counts characters on a line: UTF-16 code units (the protocol's
// default) or UTF-8 bytes, where the client offers them.
enum class PositionEncoding { kUtf16, kUtf8 };

struct Position {
  size_t line = 0, character = 0;  // 0-based, as the protocol counts
  bool operator==(const Position &other) const { return line == other.line && character == other.character; }
};

// What the list is on disk, which the editor will write back.
struct ListEncoding {
  bool cp932 = false;  // false: UTF-8
  bool bom = false;    // a UTF-8 byte-order mark, which editors hide from the text
};

// The encoding of a list file's bytes: a file with bytes above 0x7F is code page 932
// unless they are all well-formed UTF-8; an ASCII file is what its declaration names
// (Shift_JIS and its aliases: code page 932), UTF-8 otherwise.
ListEncoding EncodingOfBytes(std::string_view bytes);

// Line starts of a text: LF, CR LF and a lone CR each end a line, as editors, the
// protocol and the list doctor count.
std::vector<size_t> LineStarts(std::string_view text);

class ListDocument {
 public:
  ListDocument() { Derive(); }
  ListDocument(std::string text, ListEncoding encoding);

  const std::string &Text() const { return text_; }
  // The list's bytes as the plug-in reads them (the mark included).
  const std::string &Bytes() const { return textIsBytes_ ? text_ : bytes_; }
  const ListEncoding &Encoding() const { return encoding_; }
  size_t Lines() const { return textLines_.size(); }

  // The whole text replaced, or the range between two client positions.
  void Replace(std::string text);
  void Replace(Position from, Position to, std::string_view text, PositionEncoding encoding);

  // A client position (clamped to the document, a character past the line's end to its
  // end) as an offset into Text() and into Bytes().
  size_t TextOffset(Position position, PositionEncoding encoding) const;
  uint64_t ByteOffset(Position position, PositionEncoding encoding) const;
  // An offset into Bytes() as a client position: one inside a character goes to that
  // character's start, or with roundUp to its end. *snapped, when given, receives the byte
  // offset of the position returned.
  Position PositionOfByte(uint64_t offset, PositionEncoding encoding, bool roundUp = false,
                          uint64_t *snapped = nullptr) const;
  // The end of a 1-based line's text (before its line break), as a client position.
  Position LineEnd(size_t line, PositionEncoding encoding) const;
  // Bytes of the list's encoding as text for the editor, and text as the list's bytes.
  std::string BytesAsText(std::string_view bytes) const;
  std::string TextAsBytes(std::string_view text) const;
  // 1-based line of a byte offset.
  size_t LineOfByte(uint64_t offset) const;
  uint64_t LineStartByte(size_t line) const;  // 1-based; the mark's end for line 1

 private:
  void Derive();
  static void Encode(std::string_view text, bool cp932, std::string *bytes);
  // Walks one line in both forms up to the byte offset or the text offset, whichever the
  // caller bounds; returns the client column reached.
  struct Walk {
    size_t text = 0;
    uint64_t byte = 0;
    size_t units = 0;
  };
  Walk WalkLine(size_t line0, uint64_t byteLimit, size_t unitLimit, PositionEncoding encoding,
                bool roundUp) const;

  std::string text_;
  std::string bytes_;  // unused where the text is the list's bytes (UTF-8 without a mark)
  bool textIsBytes_ = false;
  ListEncoding encoding_;
  size_t prefix_ = 0;  // the mark's bytes before the text's first byte
  std::vector<size_t> textLines_;
  std::vector<uint64_t> byteLines_;
};

}  // namespace quorvel::probe::lsp
