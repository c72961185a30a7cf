// entities.h - the five predefined XML entities.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::lookup {

// Decodes "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;" in one left-to-right pass: an
// entity's character is emitted and decoding goes on after the entity, so "&amp;lt;"
// becomes "&lt;", not "<". Any other '&' is kept, numeric references included.
std::string DecodeEntities(std::string_view value);

}  // namespace quorvel::lookup
