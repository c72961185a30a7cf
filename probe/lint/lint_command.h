// lint_command.h - `quorvel-probe --lint LIST`: the list doctor as a command.
#pragma once

#include "options.h"

namespace quorvel::probe {

// Judges the list file (read as a stream, twice: once to judge its encoding and index
// its CRCs, once to report), prints one diagnostic per problem on standard output in
// line order and a summary on standard error. Returns the exit status: 0 nothing found
// (or, with --fail-on error, no error), 1 something found, 3 the list could not be read,
// 4 the output could not be written.
int RunLint(const Options &options);

// The checks --help lists, one line each with its code, in the language of this run.
std::string LintChecksHelp();

}  // namespace quorvel::probe
