#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARGS...]   run a Windows program of this build
# wine-run.sh PREFIX --init               create the prefix (once per build)
# wine-run.sh PREFIX --stop               stop the prefix's wineserver
#
# Runs under Wine as the tests expect: quiet, in the build tree's own prefix, with the
# Japanese ANSI code page (932). 64-bit programs get the 64-bit loader.
# QUORVEL_WINE_LOCALE=en_US.UTF-8 (say) runs a program in another locale instead: a test
# of what a Windows that is not set up for Japanese does.
prefix=$1; shift
locale=${QUORVEL_WINE_LOCALE:-ja_JP.UTF-8}
export WINEPREFIX="$prefix" WINEDEBUG=-all LC_ALL="$locale" LANG="$locale"
export WINEDLLOVERRIDES="mscoree,mshtml="
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)

is_pe64() {
  off=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$off" ] && [ "$(od -An -tx2 -j$((off + 4)) -N2 "$1" | tr -d ' ')" = "8664" ]
}

case "$1" in
  --init)
    mkdir -p "$prefix"
    # One server for the whole run, started first and detached from our output: a server
    # that inherits the test runner's pipe keeps every test waiting until it exits.
    wineserver -p </dev/null >/dev/null 2>&1
    # A machine that cannot run 32-bit code can still host a 64-bit prefix.
    if /usr/lib/wine/wine --version >/dev/null 2>&1; then
      wine wineboot -i </dev/null >/dev/null 2>&1
    else
      "$wine64" wineboot -i </dev/null >/dev/null 2>&1
    fi
    exit 0 ;;
  --stop)
    wineserver -k 2>/dev/null
    exit 0 ;;
esac
if is_pe64 "$1"; then exec "$wine64" "$@"; fi
exec wine "$@"
