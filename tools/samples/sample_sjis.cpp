// sample_sjis.cpp - quorvel-sample-sjis: writes the code-page-932 twin of a UTF-8 game list.
//
//   quorvel-sample-sjis samples/games-utf8.xml samples/games-sjis.xml
//
// The text is converted by the plug-in's own UTF-8 to code page 932 conversion, so a
// character that code page lacks becomes what the plug-in makes of it, and the probe
// shows the same table for both files. The declaration's "UTF-8" becomes "Shift_JIS".
#include <cstdio>
#include <string>

#include "host/list_scan.h"
#include "platform/codepage.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quorvel-sample-sjis UTF8-LIST SJIS-LIST\n");
    return 2;
  }
  std::string text, error;
  if (!quorvel::probe::ReadListFile(argv[1], &text, &error)) {
    std::fprintf(stderr, "quorvel-sample-sjis: %s\n", error.c_str());
    return 3;
  }
  const std::string from = "encoding=\"UTF-8\"", to = "encoding=\"Shift_JIS\"";
  const size_t declaration = text.find(from);
  if (declaration == std::string::npos || declaration > text.find("?>")) {
    std::fprintf(stderr, "quorvel-sample-sjis: %s declares no encoding=\"UTF-8\"\n", argv[1]);
    return 3;
  }
  text.replace(declaration, from.size(), to);
  // The file's own opening line names it: "games-utf8.xml - ..." becomes
  // "games-sjis.xml - generated from games-utf8.xml: ...".
  auto baseName = [](const std::string &path) { return path.substr(path.find_last_of("/\\") + 1); };
  const std::string input = baseName(argv[1]), output = baseName(argv[2]);
  if (const size_t name = text.find(input + " - "); name != std::string::npos) {
    text.replace(name, input.size() + 3, output + " - generated from " + input + ": ");
  }
  const std::string sjis = quorvel::platform::Utf8ToCp932Portable(text);
  std::FILE *file = std::fopen(argv[2], "wb");
  if (file == nullptr || std::fwrite(sjis.data(), 1, sjis.size(), file) != sjis.size() ||
      std::fclose(file) != 0) {
    std::fprintf(stderr, "quorvel-sample-sjis: cannot write %s\n", argv[2]);
    return 3;
  }
  return 0;
}
