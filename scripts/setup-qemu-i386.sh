#!/usr/bin/env bash
# setup-qemu-i386.sh - lets a kernel that runs no 32-bit code run 32-bit Wine, emulated.
# Called by setup.sh after Wine is installed; as root; safe to run again, whatever state
# the machine's registration is in.
#
# Some kernels are built or booted without IA-32 emulation ("32-bit emulation disabled" in
# dmesg): an i386 program fails with "Exec format error", and 32-bit Wine with it. QEMU's
# user-mode emulator runs such a program on any x86-64 kernel once the kernel's binfmt_misc
# hands i386 ELF files to it. It must be QEMU 10 or later: 7.2 (Debian 12's own, which
# qemu-user-binfmt registers) runs a small program but stops Wine at start ("failed to map
# the shared user data"). Debian 12 has 10 in its backports; only the one static binary
# qemu-i386 of its qemu-user package is needed, so it is unpacked to /usr/local/lib/quorvel/
# instead of installing the whole package (and its pinning).
# Registered with the flag F, the kernel opens the emulator once, at registration, so that
# it works in any mount namespace or chroot too. The registration lasts until a reboot.
#
# A "qemu-i386" entry that is switched off, points at a missing file or at a QEMU older
# than 10 is replaced; a working one is kept until the new emulator is in place. On a
# machine that runs 32-bit code natively this does nothing.
set -euo pipefail

emulator_dir=/usr/local/lib/quorvel
emulator=$emulator_dir/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
sources=/etc/apt/sources.list.d/quorvel-backports.sources
say() { echo "setup: $*"; }

# The test programs go in a folder that allows execution: /tmp or $TMPDIR may be mounted
# noexec, and a program that cannot start there would say "no 32-bit code" on a machine
# that runs it natively (and an emulator would be registered for every i386 program).
work=""
cleanup() { [ -z "$work" ] || rm -rf "$work"; }
trap cleanup EXIT
for folder in "$emulator_dir" /var/tmp /tmp /dev/shm; do
  mkdir -p "$folder" 2>/dev/null || continue
  candidate=$(mktemp -d "$folder/quorvel-setup.XXXXXX" 2>/dev/null) || continue
  printf '#!/bin/sh\nexit 0\n' >"$candidate/runs"
  chmod 755 "$candidate" "$candidate/runs"  # apt fetches into it as its own user, _apt
  if "$candidate/runs" 2>/dev/null; then
    work=$candidate
    break
  fi
  rm -rf "$candidate"
done
[ -n "$work" ] || { say "no folder here allows running a program (all mounted noexec?)" >&2; exit 1; }

# A 93-byte i386 program that only exits with status 0, written here so that the test
# needs neither a 32-bit compiler nor anything not installed yet: can the kernel (or a
# registered emulator) run it? The ELF header, one loadable segment, then
# mov eax,1 / xor ebx,ebx / int 0x80.
probe_program=$work/i386-probe
printf '%b' \
  '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
  '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' \
  '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00' \
  '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08' \
  '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00' \
  '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$probe_program"
chmod +x "$probe_program"
runs_i386() { "$probe_program" 2>/dev/null; }

qemu_major() {  # qemu_major BINARY: the major version, or 0
  "$1" --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\)\..*/\1/p' | head -1 | grep . || echo 0
}

# What the entry of our name is: absent, off, missing (its file is gone), old (a QEMU
# before 10), broken (it runs no i386 program) or good.
entry_state() {
  [ -e "$entry" ] || { echo absent; return; }
  head -1 "$entry" | grep -qx enabled || { echo off; return; }
  local interpreter
  interpreter=$(sed -n 's/^interpreter //p' "$entry")
  # Debian's qemu-user-binfmt registers a wrapper named ...-binfmt-P: its target says the version.
  interpreter=$(readlink -f "$interpreter" 2>/dev/null || true)
  [ -n "$interpreter" ] && [ -x "$interpreter" ] || { echo missing; return; }
  [ "$(qemu_major "$interpreter")" -ge 10 ] || { echo old; return; }
  runs_i386 || { echo broken; return; }
  echo good
}

# Our own apt source, from an earlier run: it must name the mirror the machine uses now
# (a wrong one breaks every apt-get update), so it is checked whatever the registration.
. /etc/os-release
codename=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}
# The mirror the machine already uses for its main archive: our backports source names it.
mirror=""
main_sources=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -vx "$sources" || true)
if [ -n "$main_sources" ]; then
  mirror=$(awk '/^URIs:/ {uri = $2} /^Suites:/ {for (i = 2; i <= NF; i++) if ($i == "'"$codename"'") print uri}' \
             $main_sources 2>/dev/null | head -1)
fi
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $3 == "'"$codename"'" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
wanted_sources=""
if [ -n "$mirror" ]; then
  wanted_sources=$(printf 'Types: deb\nURIs: %s\nSuites: %s-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
                   "$mirror" "$codename")
fi
sources_stale=false
if [ -e "$sources" ] && [ -n "$wanted_sources" ] && [ "$(cat "$sources")" != "$wanted_sources" ]; then
  # Written by an earlier run (another mirror then, or edited by hand): apt would fail on it.
  say "$sources names another mirror than the machine's ($mirror): rewriting it"
  printf '%s\n' "$wanted_sources" >"$sources"
  sources_stale=true
fi

state=$(entry_state)
if [ "$state" = good ]; then
  say "32-bit code runs here through QEMU ($(sed -n 's/^interpreter //p' "$entry")), registered already"
  exit 0
fi
# Does the kernel run 32-bit code itself? An entry that is there is asked first and may
# fail where the kernel would not: one that runs nothing is removed (nothing is lost), a
# working one (an old QEMU, or a file gone since it was opened) is switched off for the
# moment of the test and kept until the new emulator is in place.
if [ "$state" != absent ] && [ "$state" != off ]; then
  if runs_i386; then
    echo 0 >"$entry"
    native=false
    if runs_i386; then native=true; fi
    echo 1 >"$entry"
    if $native; then
      say "this machine runs 32-bit code natively: the i386 emulator entry ($state) is left as it is"
      exit 0
    fi
  else
    echo -1 >"$entry"
  fi
fi
# With no entry in the way (none, one switched off, or one just removed): the kernel alone.
if { [ ! -e "$entry" ] || [ "$state" = off ]; } && runs_i386; then
  say "this machine runs 32-bit code natively: no emulator needed"
  exit 0
fi
[ "$state" = absent ] || say "the registered i386 emulator entry is $state: it is replaced"

say "this kernel runs no 32-bit code (no IA-32 emulation), so 32-bit Wine cannot start on its own."
say "Registering QEMU's user-mode i386 emulator (10 or later) to run it, emulated: the tests then"
say "run the real 32-bit DLLs, about 100 times slower on vector code than natively."

if [ "$(qemu_major "$emulator" 2>/dev/null || echo 0)" -lt 10 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # The newest qemu-user any configured suite offers; Debian 12 needs its backports for 10.
  candidate() { apt-cache madison qemu-user 2>/dev/null | awk -F'|' '{gsub(/ /,"",$2); gsub(/ /,"",$3); print $2" "$3}' | sort -V -r | head -1; }
  best=$(candidate || true)
  if $sources_stale || [ -z "$best" ] || [ "$(echo "$best" | sed 's/^[0-9]*://; s/[.+~-].*//')" -lt 10 ]; then
    if [ ! -e "$sources" ]; then
      [ -n "$wanted_sources" ] || { say "no Debian mirror found in the apt sources for $codename" >&2; exit 1; }
      say "adding $codename-backports (from $mirror) to apt's sources, for QEMU 10"
      printf '%s\n' "$wanted_sources" >"$sources"
    fi
    say "reading the package lists (apt-get update)"
    apt-get -q update
    best=$(candidate)
  fi
  version=${best%% *}
  [ -n "$version" ] || { say "no qemu-user package found" >&2; exit 1; }
  say "fetching qemu-user $version and unpacking its qemu-i386 to $emulator (nothing else of it is installed)"
  (cd "$work" && apt-get -q download "qemu-user=$version")
  dpkg-deb -x "$work"/qemu-user_*.deb "$work/root"
  mkdir -p "$emulator_dir"
  install -m 755 "$work/root/usr/bin/qemu-i386" "$emulator.new"
  if [ "$(qemu_major "$emulator.new")" -lt 10 ]; then
    say "the fetched qemu-i386 is not QEMU 10 or later: $("$emulator.new" --version | head -1)" >&2
    rm -f "$emulator.new"
    exit 1
  fi
  mv "$emulator.new" "$emulator"
fi
say "emulator: $("$emulator" --version | head -1)"

if [ ! -e "$binfmt/register" ]; then
  say "mounting binfmt_misc at $binfmt"
  mount -t binfmt_misc binfmt_misc "$binfmt"
fi
# Only now, the new emulator in place, the old entry goes (the kernel refuses a second
# entry of the same name, switched off or not: "File exists").
[ ! -e "$entry" ] || echo -1 >"$entry"
# i386 ELF executables and shared objects (type 2 or 3, machine 3); F: opened now, used
# from any mount namespace.
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
say "registering $emulator for i386 ELF files with the kernel (binfmt_misc, until a reboot)"
printf '%s' ":qemu-i386:M::$magic:$mask:$emulator:F" >"$binfmt/register"
if runs_i386; then
  say "32-bit code now runs here, emulated"
else
  say "an i386 program still does not run after the registration" >&2
  exit 1
fi
