// checks_numbers.h - numbers and prices: a price written as a number in a form the numeric price column cannot read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// A price meant as a number but written with full-width digits or separators (１，９８０円).
bool FullWidthNumber(std::string_view cp932);

// A price meant as a number but with white space inside it ("1,980 円").
bool SpacedNumber(std::string_view cp932);

}  // namespace quorvel::probe::lint
