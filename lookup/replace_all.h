// replace_all.h - in-place replacement used by the reshaping getters.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Replaces every occurrence of pattern (bytes compared exactly) from left to right.
// After each replacement the search resumes just after the inserted text, so inserted
// text is never examined again. pattern must not be empty.
void ReplaceAll(std::string &text, std::string_view pattern, std::string_view replacement);

}  // namespace quorvel
