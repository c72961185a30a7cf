// sarif_location.h - the list's name as SARIF's artifactLocation.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::probe {

// A path as a URI reference: '\' as '/', "./" dropped, every byte but the unreserved ones
// and '/' percent-encoded (UTF-8 as its bytes, as RFC 3986 has it).
std::string PathAsUri(std::string_view path);

// {"uri": "lists/a.xml", "uriBaseId": "%SRCROOT%"} for a list under the working folder
// (given relative, or absolute inside it), {"uri": "file:///..."} for one elsewhere.
std::string SarifArtifactLocation(const std::string &utf8Path);

// The working folder, UTF-8, with '/' between its names; empty if it cannot be had.
std::string WorkingFolder();

}  // namespace quorvel::probe
