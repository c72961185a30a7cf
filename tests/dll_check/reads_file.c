/* Opens a file: a program's business, not a plug-in's. The allow-list grants fopen to
   the probe only, and the check must refuse it in a DLL by name. */
#include <stdio.h>

__declspec(dllexport) int Exists(const char *path) {
  FILE *f = fopen(path, "rb");
  if (f) fclose(f);
  return f != 0;
}
