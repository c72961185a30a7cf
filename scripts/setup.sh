#!/usr/bin/env bash
# setup.sh - installs what building and testing Quorvel needs, and only what is missing.
# Debian, as root. Safe to run again: a machine that has everything installs nothing.
#
# It says what it installs and lets apt show its progress: a first install fetches about a
# gigabyte (Wine is most of it) and takes minutes.
#
# What ships is 32-bit. Where the kernel runs no 32-bit code (IA-32 emulation switched off:
# "32-bit emulation disabled" in dmesg), 32-bit Wine cannot start on its own; this script then
# registers QEMU's user-mode i386 emulator with the kernel (binfmt_misc), so that the tests
# still run the real 32-bit DLLs and probe, emulated. On a machine that runs 32-bit code it
# changes nothing of that kind.
set -euo pipefail

native=(cmake g++ make python3 googletest libgtest-dev libbenchmark-dev clang
        libclang-rt-14-dev valgrind locales time patch)
# A real client for the language server's tests: Neovim's built-in LSP client.
clients=(neovim)
# Both thread models of the 32-bit compiler: win32 builds the shipped DLLs (nothing newer
# than Windows XP imported), posix the GoogleTest programs (std::mutex).
mingw=(g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
       binutils-mingw-w64-i686 binutils-mingw-w64-x86-64)
wine=(wine wine64 wine32:i386)
# The report is tested in a real browser: headless Chromium driven by Selenium, all three
# Debian's own (run by /usr/bin/python3), so that nothing is downloaded at test time; a
# Japanese font (IPA Gothic, 3.5 MB) so that its screenshots show the Japanese page.
browser=(chromium chromium-driver python3-selenium fonts-ipafont-gothic)

installed() {  # installed PACKAGE
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for pkg in "${native[@]}" "${clients[@]}" "${mingw[@]}" "${wine[@]}" "${browser[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed already"
  # 32-bit code where the kernel cannot run it: the emulator's registration does not
  # survive a reboot, so it is checked on every run.
  scripts/setup-qemu-i386.sh
else
  echo "setup: missing ${#missing[@]} packages: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root (or install the packages above yourself)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # 32-bit Wine comes from the i386 architecture.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup: adding the i386 architecture (for 32-bit Wine)"
    dpkg --add-architecture i386
  fi
  echo "setup: [1/3] reading the package lists (apt-get update)"
  apt-get -q update
  # Without apt-utils, debconf prints a warning for every package it configures.
  if ! installed apt-utils; then
    echo "setup: [2/3] installing apt-utils first"
    apt-get -q install -y --no-install-recommends apt-utils
  else
    echo "setup: [2/3] apt-utils is there"
  fi
  # Before Wine: the i386 packages' install scripts run i386 programs.
  scripts/setup-qemu-i386.sh
  echo "setup: [3/3] installing ${missing[*]} (with what they need; Wine is the large part)"
  apt-get -q install -y "${missing[@]}"
  echo "setup: packages installed"
fi

# Wine takes code page 932 from LC_ALL=ja_JP.UTF-8 even without the locale, but it shows
# Japanese text on a terminal only when the locale exists.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "setup: making the ja_JP.UTF-8 locale"
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || echo "setup: could not make the ja_JP.UTF-8 locale" >&2
fi
