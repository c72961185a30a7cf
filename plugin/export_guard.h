// export_guard.h - the last line of defence at every export.
//
// The only exceptions that can arise inside are memory that cannot be had: std::bad_alloc
// (all work is on value-sized strings; a buffer size too large to represent is thrown
// as one too) and std::length_error from a container asked for more than it can hold.
// Letting one unwind into a host built by another compiler would kill the host, so it
// becomes NoValue. Nothing is written to the host's buffer before
// the final copy, which cannot throw, so "nothing written" holds on that path too.
#pragma once

#include <cstdint>

#include "quorvel.h"

namespace quorvel {

template <typename Body>
int32_t GuardExport(Body &&body) noexcept {
  try {
    return body();
  } catch (...) {
    return QUORVEL_NO_VALUE;
  }
}

}  // namespace quorvel
