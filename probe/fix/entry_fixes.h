// entry_fixes.h - the corrections --fix makes in one piece of the list.
//
// A piece is what the list doctor's reader hands over: the text from one "<GAME>" to the
// next. An entry marker the plug-in does not see (<GAME id="1">, <GMAE>) splits it into
// the entries it was meant to be; each is read by the doctor's entry reader, and its
// markup and values corrected where the plug-in's reading is certain and the meaning has
// one form. Each correction replaces only the bytes of its value, tag or marker.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lint/list_stream.h"

namespace quorvel::probe::fix {

struct Edit {
  size_t begin = 0, end = 0;  // the bytes replaced, offsets in the piece's text
  std::string text;           // what stands there instead
};

// How the values are read and written: all in UTF-8, all in code page 932, or each in
// the encoding its bytes are in (no value converted: how the encoding is judged).
enum class ValueEncoding { kUtf8, kCp932, kOwn };

// The corrections of one piece, sorted and apart. *inComment carries an open <!-- from
// piece to piece, as for the reader.
std::vector<Edit> FixPiece(const lint::Piece &piece, bool *inComment, ValueEncoding encoding);

// The piece's text with the edits made.
std::string Applied(std::string_view text, const std::vector<Edit> &edits);

}  // namespace quorvel::probe::fix
