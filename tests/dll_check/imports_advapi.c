/* Imports from ADVAPI32, a DLL the plug-in must not need: the check must name it. */
#include <windows.h>

__declspec(dllexport) long CloseKey(HKEY key) { return RegCloseKey(key); }
