// file_uri.h - file: URIs, as clients name documents, and the paths they stand for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lsp {

// The local path of a file: URI ("file:///home/a/b%20c.xml" is "/home/a/b c.xml",
// "file:///C:/Lists/a.xml" is "C:/Lists/a.xml" on Windows), or nothing for another scheme,
// another host or a bad escape.
std::optional<std::string> PathOfFileUri(std::string_view uri);

// A file: URI for an absolute path (on Windows "C:\a" as "file:///C:/a"); UTF-8 bytes
// outside the unreserved set are percent-encoded.
std::string FileUriOfPath(std::string_view path);

}  // namespace quorvel::probe::lsp
