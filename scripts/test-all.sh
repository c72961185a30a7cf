#!/usr/bin/env bash
# test-all.sh - builds everything and runs every test: the README's test command.
#
#   native       the .so twins: unit, behaviour and platform tests
#   win32        the shipped 32-bit DLLs (win32-thread compiler): checked as files, the
#                release zip packed and checked, rebuilt elsewhere and compared byte
#                for byte; the probe under 32-bit Wine where this machine runs 32-bit code
#   win32-tests  the GoogleTest programs (posix-thread compiler) against those DLLs,
#                under 32-bit Wine, where this machine runs 32-bit code
#   win64        the same sources as 64-bit Windows programs, tests under 64-bit Wine
#   then sanitizers, valgrind and a bounded fuzz run, when those scripts are present
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-support.sh

jobs=${JOBS:-$(nproc)}
stage() { printf '\n=== %s ===\n' "$*"; }

stage "setup"
scripts/setup.sh

build() {  # build PRESET
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

stage "native build and tests"
build native
ctest --preset native

stage "win32: the shipped DLLs and the release zip"
build win32
ctest --preset win32 -L static

stage "win32: the same DLLs and zip from another folder"
tools/check-reproducible.sh

stage "win32: Windows-side tests against the shipped DLLs"
if can_run_32bit; then
  # The test programs load build/win32's DLLs, built above.
  build win32-tests
  ctest --preset win32 -LE static
  ctest --preset win32-tests
else
  echo "This machine cannot execute 32-bit code (no IA-32 emulation in its kernel), so"
  echo "32-bit Wine cannot start here. The DLLs were checked as files above; the"
  echo "Windows-side tests run below on the 64-bit build of the same sources under"
  echo "64-bit Wine."
fi

stage "win64: Windows-side tests under 64-bit Wine"
build win64
ctest --preset win64

if [ -x scripts/test-sanitizers.sh ]; then
  stage "sanitizers, valgrind, fuzzing"
  scripts/test-sanitizers.sh
fi

stage "all tests passed"
