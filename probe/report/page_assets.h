// page_assets.h - the report page's one style sheet and one script, and the
// Content-Security-Policy that allows exactly these two and nothing else.
#pragma once

#include <string>

namespace quorvel::probe::report {

const std::string &PageStyle();
const std::string &PageScript();

// "default-src 'none'; script-src 'sha256-...'; style-src 'sha256-...'; ...": the page
// makes no request of any kind, and no script or style but its own runs, whatever the
// list smuggles in.
const std::string &ContentSecurityPolicy();

}  // namespace quorvel::probe::report
