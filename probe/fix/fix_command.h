// fix_command.h - `quorvel-probe --fix LIST --output FIXED`: the list doctor writes the fix.
#pragma once

#include "options.h"

namespace quorvel::probe {

// Writes LIST corrected to FIXED (never over LIST; "-": standard output), shows the change
// as a unified diff on standard output (not with "-"), then on standard error what is left
// to fix by hand, as --lint names it. Returns the exit status: 0 nothing left by hand (or,
// with --fail-on error, no error left), 1 something left, 2 FIXED is LIST, 3 the list
// could not be read, 4 the output could not be written.
int RunFix(const Options &options);

}  // namespace quorvel::probe
