// fill_command.h - filling every entry's columns as a host does, printed as it goes.
#pragma once

#include <string>
#include <vector>

#include "options.h"
#include "host/plugin_loader.h"

namespace quorvel::probe {

// The list's entries to fill: each CRC as a host would pass it, and where its key stands
// in the list (for the estimate of the time left).
struct Entries {
  std::vector<std::string> crcs;
  std::vector<size_t> keyOffsets;
};

// Fills and prints every entry in the chosen format; returns the exit status (1 when
// --check found a failing column, 4 when the output could not be written, after saying
// why; kExitInterrupted when Ctrl-C stopped the fill, after the rows filled so far and
// their summary).
int RunFill(const Options &options, const LoadedPlugin &plugin, const std::string &list,
            const Entries &entries);

// Fills every entry through both libraries and prints only the cells that differ;
// returns 1 when any does (the other statuses as for RunFill).
int RunDiff(const Options &options, const LoadedPlugin &plugin, const LoadedPlugin &other,
            const std::string &list, const Entries &entries);

}  // namespace quorvel::probe
