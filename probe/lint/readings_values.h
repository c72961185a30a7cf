// readings_values.h - what a value means, read as the checks and their fix-its both need it.
//
// Each function takes the value as UTF-8 (value_text.h reads it out of the list's own
// encoding and writes it back) and returns it corrected, or unchanged where nothing is
// certain. They only ever correct what the plug-in would show otherwise than the list
// means; a value that reads right stays as it is, byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// <![CDATA[...]]> as plain text, its & and < escaped: the plug-in shows the markers.
std::string UnwrapCdata(std::string text);

// &amp;amp; (and &amp;lt; ...) escaped once, &amp completed with its ';', and a numeric
// reference (&#12354; &#x3042;) or a named one (&hellip; &times;) the plug-in does not
// decode replaced by its character where code page 932 holds it.
std::string RepairEntities(std::string text);

// A character code page 932 lacks replaced by the one of the same look that it holds
// (〜 U+301C by ～ U+FF5E, − U+2212 by － U+FF0D, ...); nothing where none exists.
std::string UseLookAlikes(std::string text);

// A text column's value: white space around it dropped; a value wrapped over lines joined,
// with no space between two Japanese characters and one between two Latin words.
std::string TrimAndJoin(std::string text);

// A sale date as the plug-in rewrites it (2005年3月5日) from 1997/05/09, 1997-05-09,
// 1997.5.9, full-width digits, spaces between the parts, a weekday after the day or a
// Japanese era (平成17年3月5日, 令和元年5月1日); nothing for a value already in that form
// or one without a certain meaning.
std::optional<std::string> MeantDate(std::string_view text);

// SAVETYPE, LOCATION and RELEASENUMBER (the element's name): full-width digits and
// letters in ASCII, an era year as the western year, a trailing 年 dropped, white space
// around dropped. Nothing where the value needs no fix or has no certain number.
std::optional<std::string> MeantNumber(std::string_view element, std::string_view text);

// A price written as a number with full-width digits or separators (４，８００円 ->
// 4,800円); prices that are text on purpose (￥3,980, 1,980円(税込)) get nothing.
std::optional<std::string> MeantPrice(std::string_view text);

// A ROMCRC's text as 1 to 8 hexadecimal digits: a 0x prefix, white space and line breaks
// removed, full-width digits and letters in ASCII. Nothing when it needs no fix or is no
// CRC even then.
std::optional<std::string> MeantCrc(std::string_view text);

}  // namespace quorvel::probe::lint
