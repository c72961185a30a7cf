#!/usr/bin/env bash
# test-all.sh - builds everything and runs every test: the README's test command.
#
#   native  the .so twins: unit, behaviour and platform tests
#   win32   the 32-bit deliverables: the DLLs checked as files; their tests under
#           32-bit Wine where this machine can run 32-bit code
#   win64   the same sources as 64-bit Windows programs, tests under 64-bit Wine
#   then sanitizers, valgrind and a bounded fuzz run, when those scripts are present
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-support.sh

jobs=${JOBS:-$(nproc)}
stage() { printf '\n=== %s ===\n' "$*"; }

stage "setup"
tools/setup.sh

build() {  # build PRESET
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

stage "native build and tests"
build native
ctest --preset native

stage "win32: the deliverables"
build win32
if can_run_32bit; then
  ctest --preset win32
else
  echo "This machine cannot execute 32-bit code (no IA-32 emulation in its kernel), so"
  echo "32-bit Wine cannot start here. The DLLs are checked as files; the Windows-side"
  echo "tests run below on the 64-bit build of the same sources under 64-bit Wine."
  ctest --preset win32 -L static
fi

stage "win64: Windows-side tests under 64-bit Wine"
build win64
ctest --preset win64

if [ -x tools/test-sanitizers.sh ]; then
  stage "sanitizers, valgrind, fuzzing"
  tools/test-sanitizers.sh
fi

stage "all tests passed"
