#!/bin/sh
# regenerate.sh [BUILD_DIRECTORY] - remakes platform/cp932_table.inc,
# platform/cp932_duplicates.inc and platform/release_lead_table.inc by asking Windows
# (64-bit Wine with code page 932).
#
# Builds tools/gen_cp932 on its own with the x86_64 mingw toolchain, runs it in a
# private Wine prefix and stops that prefix's wineserver again. Review the diff after.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/gen-cp932}
prefix=$build/wineprefix

cmake -S "$root/tools/gen_cp932" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target gen_cp932
[ -d "$prefix" ] || "$root/cmake/wine-run.sh" "$prefix" --init
status=0
"$root/cmake/wine-run.sh" "$prefix" "$build/gen_cp932.exe" "$root/platform" || status=$?
"$root/cmake/wine-run.sh" "$prefix" --stop || true
exit $status
