// html_text.h - list text made safe for the report page.
//
// Whatever the list holds reaches the page only through here: markup characters become
// character references, so a title holding "<script>" or "\"><img onerror=...>" is text;
// bytes that are not UTF-8 become U+FFFD; and in what people read, the control and bidi
// characters are shown as escapes (as on a terminal), so that a title cannot reorder the
// text around it.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::probe::report {

// Text content: valid UTF-8, controls escaped ("\n", "\u202E"), & < > " ' as references.
std::string HtmlText(std::string_view bytes);

// An attribute value (always written in double quotes) that keeps the exact text: the
// controls as numeric references (NUL, which HTML cannot hold, as U+FFFD), so that a
// script reading the attribute gets the value itself.
std::string HtmlAttribute(std::string_view bytes);

}  // namespace quorvel::probe::report
