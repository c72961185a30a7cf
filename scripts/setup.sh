#!/usr/bin/env bash
# setup.sh - installs what building and testing Quorvel needs, and only what is missing.
# Debian, as root. Safe to run again: a machine that has everything installs nothing.
set -euo pipefail

native=(cmake g++ make python3 googletest libgtest-dev libbenchmark-dev clang
        libclang-rt-14-dev valgrind locales)
# Both thread models of the 32-bit compiler: win32 builds the shipped DLLs (nothing newer
# than Windows XP imported), posix the GoogleTest programs (std::mutex).
mingw=(g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
       binutils-mingw-w64-i686 binutils-mingw-w64-x86-64)
wine=(wine wine64 wine32:i386)

missing=()
for pkg in "${native[@]}" "${mingw[@]}" "${wine[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root (or install the packages above yourself)" >&2
    exit 1
  fi
  # 32-bit Wine comes from the i386 architecture.
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Wine takes code page 932 from LC_ALL=ja_JP.UTF-8 even without the locale, but it shows
# Japanese text on a terminal only when the locale exists.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || echo "setup: could not make the ja_JP.UTF-8 locale" >&2
fi
