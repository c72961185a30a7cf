#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARGS...]   run a Windows program of this build
# wine-run.sh PREFIX --init               make the prefix if it is not made yet, start it
# wine-run.sh PREFIX --stop               stop the prefix's wineserver once nobody uses it
#
# Runs under Wine as the tests expect: quiet, with the Japanese ANSI code page (932).
# 64-bit programs get the 64-bit loader.
#
# Every build tree of the checkout shares one prefix (build/wineprefix, 0.7 GB here):
# the first --init makes it, under a lock, and marks it ready; every later one, from any
# preset, finds the mark and only starts its server. An init that was cut short leaves no
# mark, and the next one makes the prefix afresh.
#
# Each --init registers its caller (ctest, or a script) as a user of the prefix, and its
# --stop stops the server only when no other live caller still uses it, so that two test
# runs at once do not pull the prefix from under each other.
#
# QUORVEL_WINE_LOCALE=en_US.UTF-8 (say) runs a program in another locale instead: a test
# of what a Windows that is not set up for Japanese does.
prefix=$1; shift
locale=${QUORVEL_WINE_LOCALE:-ja_JP.UTF-8}
export WINEPREFIX="$prefix" WINEDEBUG=-all LC_ALL="$locale" LANG="$locale"
export WINEDLLOVERRIDES="mscoree,mshtml="
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
ready=$prefix/.quorvel-ready
lock=$prefix.lock
users=$prefix.users

is_pe64() {
  off=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$off" ] && [ "$(od -An -tx2 -j$((off + 4)) -N2 "$1" | tr -d ' ')" = "8664" ]
}

# A machine that cannot run 32-bit code can still host a 64-bit prefix.
boot() {  # boot [WINEBOOT_OPTION]
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    wine wineboot "$@" </dev/null >/dev/null 2>&1
  else
    "$wine64" wineboot "$@" </dev/null >/dev/null 2>&1
  fi
}

case "$1" in
  --init)
    mkdir -p "$(dirname "$prefix")" "$users"
    (
      flock 9
      # What is started here outlives the lock: it must not inherit the lock's descriptor
      # (9), or it would hold the lock for as long as it runs.
      if [ ! -e "$ready" ]; then
        echo "wine-run: making the Wine prefix $prefix (once, for every build tree)" >&2
        rm -rf "$prefix"
        mkdir -p "$prefix"
        wineserver -p </dev/null >/dev/null 2>&1 9>&-
        boot -i 9>&- || exit 1
        touch "$ready"
      fi
      # One server for the whole run, started first and detached from our output: a
      # server that inherits the test runner's pipe keeps every test waiting until it
      # exits. Wine's own services are started here too, for the same reason.
      wineserver -p </dev/null >/dev/null 2>&1 9>&-
      boot 9>&-
      touch "$users/$PPID"
    ) 9>"$lock"
    exit $? ;;
  --stop)
    [ -d "$users" ] || exit 0
    (
      flock 9
      rm -f "$users/$PPID"
      for user in "$users"/*; do
        [ -e "$user" ] || continue
        kill -0 "${user##*/}" 2>/dev/null || rm -f "$user"
      done
      if [ -z "$(ls -A "$users")" ]; then
        wineserver -k 2>/dev/null 9>&-
        wineserver -w 2>/dev/null 9>&-
        # The server's socket folder, named by the prefix's device and inode, which Wine
        # leaves behind in /tmp/wine-XXXXXX/ once the server has gone.
        id=$(stat -c 'server-%D-%i' "$prefix" 2>/dev/null | awk -F- '{printf "%s-%s-%x", $1, $2, $3}')
        for dir in "${TMPDIR:-/tmp}"/wine-*/"$id"; do
          [ -d "$dir" ] || continue
          rm -rf "$dir"
          rmdir "${dir%/*}" 2>/dev/null || true
        done
      fi
    ) 9>"$lock"
    exit 0 ;;
esac
if is_pe64 "$1"; then exec "$wine64" "$@"; fi
exec wine "$@"
