# Shared by the mingw-w64 toolchain files. QUORVEL_MINGW_TRIPLET names the target and
# QUORVEL_MINGW_THREADS the compiler's thread model (win32 or posix): Debian installs
# both variants of each compiler side by side under these suffixes.
set(CMAKE_C_COMPILER ${QUORVEL_MINGW_TRIPLET}-gcc-${QUORVEL_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${QUORVEL_MINGW_TRIPLET}-g++-${QUORVEL_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${QUORVEL_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
