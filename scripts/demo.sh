#!/usr/bin/env bash
# demo.sh - builds both DLLs and shows what the host would show for the sample list:
# the README's first command.
#
# The probe stands in for the host: it loads Quorvel.dll, asks all eight columns of every
# entry (a size query, then a fetch) and prints them as the host would store them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-support.sh
jobs=${JOBS:-$(nproc)}
list=${1:-samples/games-utf8.xml}

scripts/setup.sh

echo "Building the DLLs (build/win32) ..."
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" --target Quorvel Quorvel_PriceNumeric quorvel-probe >/dev/null
python3 tools/check_dll.py build/win32/Quorvel.dll build/win32/Quorvel_PriceNumeric.dll

build=build/win32
if ! can_run_32bit; then
  echo
  echo "This machine cannot execute 32-bit code (its kernel has no IA-32 emulation), so the"
  echo "32-bit DLL cannot be loaded here. Showing the same sources built for 64-bit Windows,"
  echo "under 64-bit Wine (build/win64):"
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 -j "$jobs" --target Quorvel Quorvel_PriceNumeric quorvel-probe >/dev/null
  build=build/win64
fi

prefix="$PWD/$build/wineprefix"
cmake/wine-run.sh "$prefix" --init
trap 'cmake/wine-run.sh "$prefix" --stop' EXIT
echo
echo "$ quorvel-probe $list   (Quorvel.dll under Wine, code page 932)"
cmake/wine-run.sh "$prefix" "$build/quorvel-probe.exe" "$list"

echo
echo "The shipped DLLs (build/win32), SHA-256:"
(cd build/win32 && sha256sum Quorvel.dll Quorvel_PriceNumeric.dll)
