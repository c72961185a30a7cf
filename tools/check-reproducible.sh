#!/usr/bin/env bash
# check-reproducible.sh - are the shipped files the same bytes when built elsewhere?
#
# A user who has the source of a commit must be able to rebuild the two DLLs and the
# probe and get the files we ship, byte for byte, so that SHA256SUMS means something.
# This builds them as the win32 preset does (build/win32), then copies the checkout's
# files to a fresh folder under another path, builds the same targets there in a build
# folder of another name, and compares the two builds byte for byte. The release zip is
# packed in both and compared too. Exit status 1 names the file that differs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
shipped=(Quorvel.dll Quorvel_PriceNumeric.dll quorvel-probe.exe)
targets=(Quorvel Quorvel_PriceNumeric quorvel-probe)
# The copy below is no git checkout: both packings take the commit's time from here.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# configure_quietly LOG ARGS...: cmake's configure output only when it fails.
configure_quietly() {
  local log=$1; shift
  if ! cmake "$@" >"$log" 2>&1; then
    cat "$log" >&2
    return 1
  fi
}

echo "First build: build/win32"
configure_quietly "$scratch/configure-first.log" --preset win32
cmake --build --preset win32 -j "$jobs" --target "${targets[@]}"
echo "Packing the zip in build/win32"
cmake --build --preset win32 -j "$jobs" --target package >"$scratch/package-first.log" 2>&1 ||
  { cat "$scratch/package-first.log" >&2; exit 1; }
zip=$(cd dist && ls Quorvel-*-win32.zip)

# The files of this checkout as they are now (committed or not), and nothing it built.
copy=$scratch/another-checkout
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy"

echo "Second build: $scratch/elsewhere (sources in $copy)"
(cd "$copy" &&
   configure_quietly "$scratch/configure-second.log" --preset win32 -B "$scratch/elsewhere" \
     -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF &&
   cmake --build "$scratch/elsewhere" -j "$jobs" --target "${targets[@]}" &&
   echo "Packing the zip in $scratch/elsewhere" &&
   { cmake --build "$scratch/elsewhere" -j "$jobs" --target package >"$scratch/package-second.log" 2>&1 ||
       { cat "$scratch/package-second.log" >&2; exit 1; }; })

status=0
compare() {  # compare FIRST SECOND NAME
  if cmp -s "$1" "$2"; then
    echo "$(sha256sum "$1" | cut -d' ' -f1)  $3  identical in both builds"
  else
    echo "$3 differs between the two builds; first differing bytes (offset, octal values):"
    cmp -l "$1" "$2" | head -8 || true
    status=1
  fi
}
for file in "${shipped[@]}"; do
  compare "build/win32/$file" "$scratch/elsewhere/$file" "$file"
done
compare "dist/$zip" "$copy/dist/$zip" "$zip"
exit $status
