// report_command.h - `quorvel-probe --report LIST --output REPORT.html`: one HTML page
// that shows the list as the host shows it, every diagnostic at its entry, and what
// --fix would change.
#pragma once

#include <string>

#include "options.h"

namespace quorvel::probe {

// Every row of the table up to this many entries; past it, the entries with diagnostics
// only (at most as many), and a count of the rest.
inline constexpr size_t kReportRowLimit = 20000;
// The diagnostics shown in full, with their entries; past it, a count.
inline constexpr size_t kReportDiagnosticLimit = 20000;
// The largest corrected list the page holds for its save button.
inline constexpr size_t kReportFixedLimit = size_t{16} << 20;

// Writes the report to options.outputPath ("-": standard output). Returns the exit
// status: 0 written, 3 the list could not be read or the plug-in loaded, 4 the report
// could not be written.
int RunReport(const Options &options);

#if defined(_WIN32)
// A list dropped on the .exe in Explorer: the report goes to the user's temporary folder,
// named after the list, and opens in the default browser. *wait: the window should stay
// until a key is pressed (something went wrong, and it says what).
int RunDroppedReport(const std::string &listPath, bool *wait);
#endif

}  // namespace quorvel::probe
