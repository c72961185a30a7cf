# Cross-compiles the same sources as 64-bit Windows programs. Not a deliverable: it lets
# the Windows-side tests run under 64-bit Wine on machines that cannot execute 32-bit
# code (a kernel without IA-32 emulation). The posix-thread variant, for GoogleTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(QUORVEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(QUORVEL_MINGW_THREADS posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
