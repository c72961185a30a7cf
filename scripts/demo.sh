#!/usr/bin/env bash
# demo.sh - builds both DLLs and shows what the host would show for the sample list:
# the README's first command.
#
# The probe stands in for the host: it loads Quorvel.dll, asks all eight columns of every
# entry (a size query, then a fetch) and prints them as the host would store them. It
# also builds the native probe (build/native/quorvel-probe with libQuorvel.so), which
# runs without Wine, for the README's probe and list-doctor commands.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-support.sh
source scripts/heartbeat.sh
jobs=${JOBS:-$(nproc)}
list=${1:-samples/games-utf8.xml}
started=$SECONDS

step() { printf '\n== demo: %s (%ds so far)\n' "$*" $((SECONDS - started)); }

# configure PRESET: quiet when it works, its whole output when it does not.
configure() {
  mkdir -p build
  if ! cmake --preset "$1" >"build/configure-$1.log" 2>&1; then
    cat "build/configure-$1.log" >&2
    return 1
  fi
}

step "setup: the compilers, Wine and the libraries"
scripts/setup.sh

step "building the shipped DLLs and the Windows probe (build/win32)"
configure win32
cmake --build --preset win32 -j "$jobs" --target Quorvel Quorvel_PriceNumeric quorvel-probe
python3 tools/check_dll.py build/win32/Quorvel.dll build/win32/Quorvel_PriceNumeric.dll \
                           build/win32/quorvel-probe.exe

step "building the native probe and libraries (build/native)"
configure native
cmake --build --preset native -j "$jobs" --target quorvel-probe

build=build/win32
shown="the shipped 32-bit Quorvel.dll under 32-bit Wine"
case $(i386_mode) in
  emulated) shown="$shown, emulated by qemu-i386 (this kernel runs no 32-bit code)" ;;
  native) ;;
  *) shown="" ;;
esac
if [ -z "$shown" ]; then
  step "building the 64-bit twin (build/win64)"
  echo "This machine cannot execute 32-bit code (its kernel has no IA-32 emulation), so the"
  echo "32-bit DLL cannot be loaded here. Showing the same sources built for 64-bit Windows,"
  echo "under 64-bit Wine (build/win64):"
  configure win64
  cmake --build --preset win64 -j "$jobs" --target Quorvel Quorvel_PriceNumeric quorvel-probe
  build=build/win64
  shown="the 64-bit twin build/win64/Quorvel.dll under 64-bit Wine"
fi

step "starting Wine (build/wineprefix, made on first use)"
prefix="$PWD/build/wineprefix"
heartbeat cmake/wine-run.sh "$prefix" --init
trap 'cmake/wine-run.sh "$prefix" --stop' EXIT
echo
echo "$ $build/quorvel-probe.exe $list   ($shown, code page 932)"
cmake/wine-run.sh "$prefix" "$build/quorvel-probe.exe" "$list"

echo
echo "The shipped files (build/win32), SHA-256:"
(cd build/win32 && sha256sum Quorvel.dll Quorvel_PriceNumeric.dll quorvel-probe.exe)
echo
echo "Done in $((SECONDS - started)) s. Try the native probe (no Wine needed):"
echo "  build/native/quorvel-probe $list"
echo "  build/native/quorvel-probe --lint $list"
echo "  build/native/quorvel-probe --report $list --output report.html   (then open report.html in a browser)"
