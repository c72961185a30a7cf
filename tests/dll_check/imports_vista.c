/* Imports GetTickCount64, which Windows XP's KERNEL32 lacks: the import check must
   refuse this DLL and name the function. */
#define _WIN32_WINNT 0x0600
#include <windows.h>

__declspec(dllexport) unsigned long long Uptime(void) { return GetTickCount64(); }
