# Cross-compiles the 32-bit deliverables with mingw-w64, win32-thread variant. The
# posix-thread variant links winpthreads, which imports GetTickCount64 (Vista and later):
# a DLL built with it fails to load on Windows XP, where some hosts of this kind still
# run. The win32-thread run time imports nothing newer than XP. Everything is linked
# statically so that the DLLs import only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUORVEL_MINGW_TRIPLET i686-w64-mingw32)
set(QUORVEL_MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
