/* Opens a file: a program's business, not a plug-in's. The allow-list grants _wfopen to
   the probe only, and the check must refuse it in a DLL by name. */
#include <stdio.h>
#include <wchar.h>

__declspec(dllexport) int Exists(const wchar_t *path) {
  FILE *f = _wfopen(path, L"rb");
  if (f) fclose(f);
  return f != 0;
}
