// checks_date.h - what a maintainer meant by a sale date the plug-in cannot read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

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
