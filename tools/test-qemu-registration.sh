#!/usr/bin/env bash
# test-qemu-registration.sh - scripts/setup-qemu-i386.sh from each state a machine's i386
# emulator registration can be in, and back: 32-bit code must run through QEMU 10 or later
# after each. Run by test-all.sh as a stage of its own; needs root and binfmt_misc, and a
# kernel that runs no 32-bit code (where it does, the setup registers nothing to test).
#
# The states: an entry "qemu-i386" switched off; one pointing at a QEMU older than 10 (a
# stand-in that says 7.2 and runs programs, as Debian 12's qemu-user-binfmt does); one
# pointing at a file that is gone; TMPDIR on a noexec mount; our apt source naming another
# mirror; our emulator file gone while its registration still works (it is fetched again
# from the machine's own Debian mirror, the working entry kept meanwhile). Whatever happens,
# the machine's registration, emulator file and apt source are put back (trap).
set -uo pipefail
cd "$(dirname "$0")/.."

binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
emulator=/usr/local/lib/quorvel/qemu-i386
sources=/etc/apt/sources.list.d/quorvel-backports.sources
skip() { echo "skipped: $*"; exit 0; }

[ "$(id -u)" -eq 0 ] || skip "the i386 emulator's registration is tested as root only"
[ -e "$binfmt/register" ] || skip "binfmt_misc is not mounted here"
[ -e "$entry" ] && head -1 "$entry" | grep -qx enabled && [ -x "$emulator" ] ||
  skip "no working qemu-i386 registration to start from (the kernel runs 32-bit code, or setup did not register one)"

scratch=$(mktemp -d /var/tmp/quorvel-qemu-test.XXXXXX)
cp -p "$emulator" "$scratch/qemu-i386.saved"
had_sources=false
if [ -e "$sources" ]; then cp -p "$sources" "$scratch/sources.saved"; had_sources=true; fi
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
register() {  # register INTERPRETER [FLAGS]
  [ ! -e "$entry" ] || echo -1 >"$entry"
  printf '%s' ":qemu-i386:M::$magic:$mask:$1:${2:-}" >"$binfmt/register"
}

restore() {
  mountpoint -q "$scratch/noexec" 2>/dev/null && umount "$scratch/noexec"
  [ -x "$emulator" ] || cp -p "$scratch/qemu-i386.saved" "$emulator"
  if $had_sources; then cp -p "$scratch/sources.saved" "$sources"; fi
  if ! { head -1 "$entry" 2>/dev/null | grep -qx enabled &&
         [ "$(sed -n 's/^interpreter //p' "$entry")" = "$emulator" ] && grep -qx 'flags: F' "$entry"; }; then
    register "$emulator" F
  fi
  rm -rf "$scratch"
}
trap restore EXIT
trap 'exit 130' INT TERM

# The 93-byte i386 program of the setup script: does 32-bit code run now?
printf '%b' \
  '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
  '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' \
  '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00' \
  '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08' \
  '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00' \
  '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$scratch/i386-probe"
chmod 755 "$scratch" "$scratch/i386-probe"

failures=0
# check NAME: the setup run from this state, then what must hold after it.
check() {
  local name=$1 output
  output=$(scripts/setup-qemu-i386.sh 2>&1)
  local status=$?
  local why=""
  [ $status -eq 0 ] || why="setup exited $status"
  head -1 "$entry" 2>/dev/null | grep -qx enabled || why="${why:+$why; }the entry is not enabled"
  [ "$(sed -n 's/^interpreter //p' "$entry" 2>/dev/null)" = "$emulator" ] || why="${why:+$why; }the entry points elsewhere"
  [ "$("$emulator" --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\)\..*/\1/p')" -ge 10 ] 2>/dev/null ||
    why="${why:+$why; }$emulator is not QEMU 10 or later"
  "$scratch/i386-probe" || why="${why:+$why; }an i386 program does not run"
  # 32-bit Wine's loader, where it is installed. (QEMU 7.2 runs this much too; what it
  # cannot run, a Wine prefix starting, is why the version is checked above.)
  if [ -x /usr/lib/wine/wine ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
    why="${why:+$why; }32-bit Wine does not start"
  fi
  if [ -z "$why" ] && [ -n "${2:-}" ]; then
    grep -q -- "$2" <<<"$output" || why="setup did not say \"$2\""
  fi
  if [ -z "$why" ]; then
    echo "state $name: as expected"
  else
    echo "state $name: FAILED: $why"
    sed 's/^/    /' <<<"$output"
    failures=$((failures + 1))
  fi
}

echo 0 >"$entry"
check "an entry switched off" "entry is off: it is replaced"

cat >"$scratch/qemu-i386-7.2" <<OLD
#!/bin/sh
[ "\${1:-}" = --version ] && { echo "qemu-i386 version 7.2.13 (Debian 1:7.2+dfsg-7+deb12u7)"; exit 0; }
exec "$scratch/qemu-i386.saved" "\$@"
OLD
chmod 755 "$scratch/qemu-i386-7.2"
register "$scratch/qemu-i386-7.2"
check "an entry pointing at QEMU 7.2" "entry is old: it is replaced"

register /nonexistent/quorvel/qemu-i386
check "an entry pointing at a missing file" "entry is missing: it is replaced"

mkdir "$scratch/noexec"
mount -t tmpfs -o noexec,size=1m tmpfs "$scratch/noexec"
echo 0 >"$entry"
TMPDIR=$scratch/noexec check "TMPDIR on a noexec mount, the entry switched off" "entry is off: it is replaced"
TMPDIR=$scratch/noexec check "TMPDIR on a noexec mount, registered" "registered already"
umount "$scratch/noexec"

if [ -e "$sources" ]; then
  sed -i 's|^URIs: .*|URIs: http://mirror.invalid/debian|' "$sources"
  check "our apt source naming a wrong mirror" "names another mirror"
  grep -q 'mirror.invalid' "$sources" && { echo "state our apt source naming a wrong mirror: FAILED: not rewritten"; failures=$((failures + 1)); }
fi

# The emulator file gone: the registration (flag F) still works and must keep working
# while the new one is fetched.
mv "$emulator" "$scratch/qemu-i386.gone"
check "our emulator file gone, its registration working" "fetching qemu-user"

echo "$failures states failed"
[ "$failures" -eq 0 ]
