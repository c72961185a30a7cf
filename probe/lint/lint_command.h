// lint_command.h - `quorvel-probe --lint LIST`: the list doctor as a command.
#pragma once

#include <string>

namespace quorvel::probe {

// Judges the list file's bytes (all of them, NUL bytes included), prints one diagnostic
// per problem on standard output and a summary on standard error. Returns the exit
// status: 0 nothing found, 1 something found, 3 the output could not be written.
// `shownName` is the list's name as messages give it.
int RunLint(const std::string &bytes, const std::string &shownName);

}  // namespace quorvel::probe
