# Cross-compiles the 32-bit deliverables with mingw-w64. The posix-thread variant of the
# compiler is used because GoogleTest needs std::mutex; everything is linked statically
# so that the DLLs import only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUORVEL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
