// checks_date.h - what a maintainer meant by a sale date the plug-in cannot read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// A sale date as the plug-in reads it: YYYY年, YYYY年M月 or YYYY年M月D日 in ASCII digits
// (code page 932), month 1-12, day 1-31; 0 where a part is not written.
struct WrittenDate {
  int year = 0, month = 0, day = 0;
};
std::optional<WrittenDate> ParseDate(std::string_view cp932);
// As the host shows it: 2005-03-05, 2005-03, 2005.
std::string Canonical(const WrittenDate &date);
// Whether the day is one of the calendar (2005年2月30日 is none).
bool OnTheCalendar(const WrittenDate &date);

// The changes a suggestion made, so that the message can say what to do differently.
struct DateFixes {
  bool era = false;        // a Japanese era year written in the Western calendar
  bool fullWidth = false;  // full-width digits written as ASCII
  bool weekday = false;    // a weekday dropped
};

// The date as the plug-in reads it (UTF-8, "1997年5月9日"), from one written otherwise:
// 1997/05/09, 1997-5-9, 平成9年5月9日, １９９７年５月９日, 1997年5月9日（金）. Nothing where
// the text holds no year, month and day (or year and month, or year) that make sense.
std::optional<std::string> SuggestDate(std::string_view utf8, DateFixes *fixes);

}  // namespace quorvel::probe::lint
