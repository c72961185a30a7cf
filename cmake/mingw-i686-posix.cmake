# The 32-bit Windows-side test programs: posix-thread variant of mingw-w64 i686, because
# GoogleTest needs std::mutex, which the win32-thread run time lacks. These programs are
# never shipped; they load the DLLs that the win32-thread build made (QUORVEL_SHIPPED_DIR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUORVEL_MINGW_TRIPLET i686-w64-mingw32)
set(QUORVEL_MINGW_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
