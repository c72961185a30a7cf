// sarif_location.cpp - relative URIs for code scanning, which maps them onto the checkout.
#include "formats/sarif_location.h"

#include <cstdio>

#include "formats/json_text.h"

#if defined(_WIN32)
#include <direct.h>
#include "text/file_names.h"
#else
#include <unistd.h>
#endif

namespace quorvel::probe {
namespace {

std::string Slashed(std::string_view path) {
  std::string out(path);
  for (char &c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool Absolute(std::string_view path) {
  if (!path.empty() && path[0] == '/') return true;
  // C:/... on Windows; natively a name may begin so, but it is no absolute path there.
#if defined(_WIN32)
  return path.size() >= 3 && path[1] == ':' && path[2] == '/';
#else
  return false;
#endif
}

bool SameName(char a, char b) {
#if defined(_WIN32)
  // Windows' names do not tell letter case apart (ASCII, as far as this goes).
  if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
  if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
#endif
  return a == b;
}

}  // namespace

std::string PathAsUri(std::string_view path) {
  std::string slashed = Slashed(path);
  std::string_view rest = slashed;
  while (rest.substr(0, 2) == "./") rest.remove_prefix(2);
  std::string out;
  for (char c : rest) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (unreserved) {
      out += c;
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      out += escape;
    }
  }
  return out;
}

std::string WorkingFolder() {
#if defined(_WIN32)
  wchar_t *folder = _wgetcwd(nullptr, 0);
  if (folder == nullptr) return {};
  std::string out = Slashed(WideToUtf8(folder));
  std::free(folder);
  return out;
#else
  char *folder = getcwd(nullptr, 0);
  if (folder == nullptr) return {};
  std::string out(folder);
  std::free(folder);
  return out;
#endif
}

std::string SarifArtifactLocation(const std::string &utf8Path) {
  const std::string path = Slashed(utf8Path);
  if (Absolute(path)) {
    std::string folder = WorkingFolder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    bool inside = !folder.empty() && path.size() > folder.size();
    for (size_t i = 0; inside && i < folder.size(); ++i) inside = SameName(path[i], folder[i]);
    if (!inside) {
      // Elsewhere: an absolute file URI, which code scanning cannot place in the checkout
      // but a viewer can open.
      // A drive's colon stays as it is: file:///C:/lists/a.xml.
      const bool drive = path.size() > 1 && path[1] == ':';
      const std::string uri = drive ? path.substr(0, 2) + PathAsUri(path.substr(2)) : PathAsUri(path);
      return "{\"uri\": " + JsonString("file://" + std::string(drive ? "/" : "") + uri) + "}";
    }
    return "{\"uri\": " + JsonString(PathAsUri(path.substr(folder.size()))) + ", \"uriBaseId\": \"%SRCROOT%\"}";
  }
  return "{\"uri\": " + JsonString(PathAsUri(path)) + ", \"uriBaseId\": \"%SRCROOT%\"}";
}

}  // namespace quorvel::probe
