// checks_markup.h - markup that is almost right: a misspelt element name, an entry left
// open when the next one begins.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// The first opening tag from `from` on whose name is one slip away from `upperName`
// (a letter wrong, missing, extra, or two neighbours swapped; any letter case) without
// being it or any other name the plug-in reads: <PUBLISER> for PUBLISHER. Its offset,
// or npos; *written gets the name as written.
size_t FindMisspeltTag(std::string_view text, size_t from, std::string_view upperName, std::string_view *written);

// A name the plug-in reads, written in the letter case of the list's own tag: a list that
// writes its markup in lower case keeps it so.
std::string InCaseOf(std::string_view written, std::string_view upperName);

// How an element opened with `written` (its name, NAME itself or misspelt) at `from` was
// meant to close: the first markup after `from` (comments and CDATA are text here) must
// be "</NAME>", "</WRITTEN>", a closing tag one slip from NAME (white space before its
// '>' allowed), or "/NAME>" without its '<' before it. Its place, or nothing where the value runs into other markup.
struct MeantClosing {
  size_t begin = 0;               // its '<', or its '/' when the '<' is missing
  size_t nameBegin = 0, nameEnd = 0;
  size_t gt = 0;                  // its '>': after white space past the name (</PUBLISHER >)
  bool bare = false;              // "/NAME>" without its '<'
  bool exact = false;             // "</NAME>" as the plug-in reads it
};
std::optional<MeantClosing> FindMeantClosing(std::string_view text, size_t from, std::string_view upperName,
                                             std::string_view written);

// Markup in a value other than CDATA sections and comments (which are its text to the
// plug-in): a value that runs into other markup has no certain meaning.
bool HoldsMarkup(std::string_view raw);

// The first "</GAME>" (any letter case) in the text from `from` on, or npos.
size_t FindClosingMarker(std::string_view text, size_t from = 0);

}  // namespace quorvel::probe::lint
