// checks_entities.h - entities: references the plug-in decodes otherwise than meant.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// One of the five entities without its ';' ("&amp Jerry"): its offset or npos, *length its length.
size_t UnterminatedEntity(std::string_view raw, size_t *length);

// "&amp;" followed by an entity's name (escaped twice): its offset or npos, *length its length.
size_t DoubleEscape(std::string_view raw, size_t *length);

}  // namespace quorvel::probe::lint
