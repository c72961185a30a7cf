// sha256.h - SHA-256 of bytes, for the report's Content-Security-Policy: the page allows
// only its own script and style, named by their hashes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvel::probe::report {

std::array<uint8_t, 32> Sha256(std::string_view bytes);

}  // namespace quorvel::probe::report
