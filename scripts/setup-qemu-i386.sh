#!/usr/bin/env bash
# setup-qemu-i386.sh - lets a kernel that runs no 32-bit code run 32-bit Wine, emulated.
# Called by setup.sh after Wine is installed; as root; safe to run again.
#
# Some kernels are built or booted without IA-32 emulation ("32-bit emulation disabled" in
# dmesg): an i386 program fails with "Exec format error", and 32-bit Wine with it. QEMU's
# user-mode emulator runs such a program on any x86-64 kernel once the kernel's binfmt_misc
# hands i386 ELF files to it. It must be QEMU 10 or later: 7.2 (Debian 12's own) stops Wine
# at start ("failed to map the shared user data"). Debian 12 has 10 in its backports; only
# the one static binary qemu-i386 of its qemu-user package is needed, so it is unpacked to
# /usr/local/lib/quorvel/ instead of installing the whole package (and its pinning).
# Registered with the flag F, the kernel opens the emulator once, at registration, so that
# it works in any mount namespace or chroot too. The registration lasts until a reboot.
#
# On a machine that runs 32-bit code this does nothing.
set -euo pipefail

emulator_dir=/usr/local/lib/quorvel
emulator=$emulator_dir/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
say() { echo "setup: $*"; }

# A 93-byte i386 program that only exits with status 0, written here so that the test
# needs neither a 32-bit compiler nor anything not installed yet: can the kernel (or a
# registered emulator) run it? The ELF header, one loadable segment, then
# mov eax,1 / xor ebx,ebx / int 0x80.
probe_program=$(mktemp /tmp/quorvel-i386-probe.XXXXXX)
trap 'rm -f "$probe_program"' EXIT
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

if [ -e "$entry" ] && head -1 "$entry" | grep -qx enabled; then
  if runs_i386; then
    say "32-bit code runs here through QEMU ($(sed -n 's/^interpreter //p' "$entry")), registered already"
    exit 0
  fi
  say "the registered i386 emulator does not work; registering it afresh"
  echo -1 >"$entry"
elif runs_i386; then
  say "this machine runs 32-bit code natively: no emulator needed"
  exit 0
fi

say "this kernel runs no 32-bit code (no IA-32 emulation), so 32-bit Wine cannot start on its own."
say "Registering QEMU's user-mode i386 emulator (10 or later) to run it, emulated: the tests then"
say "run the real 32-bit DLLs, about 100 times slower on vector code than natively."

if [ "$(qemu_major "$emulator" 2>/dev/null || echo 0)" -lt 10 ]; then
  . /etc/os-release
  codename=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}
  export DEBIAN_FRONTEND=noninteractive
  # The newest qemu-user any configured suite offers; Debian 12 needs its backports for 10.
  candidate() { apt-cache madison qemu-user 2>/dev/null | awk -F'|' '{gsub(/ /,"",$2); gsub(/ /,"",$3); print $2" "$3}' | sort -V -r | head -1; }
  best=$(candidate || true)
  if [ -z "$best" ] || [ "$(echo "$best" | sed 's/^[0-9]*://; s/[.+~-].*//')" -lt 10 ]; then
    sources=/etc/apt/sources.list.d/quorvel-backports.sources
    if [ ! -e "$sources" ]; then
      # The same mirror the machine already uses for its main archive.
      mirror=$(awk '/^URIs:/ {uri = $2} /^Suites:/ {for (i = 2; i <= NF; i++) if ($i == "'"$codename"'") print uri}' \
                 /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1)
      [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $3 == "'"$codename"'" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
      [ -n "$mirror" ] || { say "no Debian mirror found in the apt sources for $codename" >&2; exit 1; }
      say "adding $codename-backports (from $mirror) to apt's sources, for QEMU 10"
      printf 'Types: deb\nURIs: %s\nSuites: %s-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$mirror" "$codename" >"$sources"
    fi
    say "reading the package lists (apt-get update)"
    apt-get -q update
    best=$(candidate)
  fi
  version=${best%% *}
  [ -n "$version" ] || { say "no qemu-user package found" >&2; exit 1; }
  say "fetching qemu-user $version and unpacking its qemu-i386 to $emulator (nothing else of it is installed)"
  work=$(mktemp -d /tmp/quorvel-qemu.XXXXXX)
  chmod 755 "$work"  # apt fetches as its own user, _apt
  trap 'rm -f "$probe_program"; rm -rf "$work"' EXIT
  (cd "$work" && apt-get -q download "qemu-user=$version")
  dpkg-deb -x "$work"/qemu-user_*.deb "$work/root"
  mkdir -p "$emulator_dir"
  install -m 755 "$work/root/usr/bin/qemu-i386" "$emulator.new"
  mv "$emulator.new" "$emulator"
  if [ "$(qemu_major "$emulator")" -lt 10 ]; then
    say "$emulator is not QEMU 10 or later: $("$emulator" --version | head -1)" >&2
    exit 1
  fi
fi
say "emulator: $("$emulator" --version | head -1)"

if [ ! -e "$binfmt/register" ]; then
  say "mounting binfmt_misc at $binfmt"
  mount -t binfmt_misc binfmt_misc "$binfmt"
fi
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
