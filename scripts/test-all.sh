#!/usr/bin/env bash
# test-all.sh - builds everything and runs every test: the README's test command.
#
#   native       the .so twins: unit, behaviour and platform tests
#   win32        the shipped 32-bit DLLs and probe (win32-thread compiler): checked as
#                files, the release zip packed and checked, rebuilt elsewhere and
#                compared byte for byte; the probe under 32-bit Wine where this machine
#                runs 32-bit code
#   win32-tests  the GoogleTest programs (posix-thread compiler) against those DLLs,
#                under 32-bit Wine, where this machine runs 32-bit code
#   win64        the same sources as 64-bit Windows programs, tests under 64-bit Wine
#   then sanitizers, valgrind and a bounded fuzz run, when those scripts are present
#
# Every Windows-side stage runs in the checkout's one Wine prefix, build/wineprefix,
# made by the first of them. The output of each stage is kept in build/logs/; the run
# ends with a summary: each stage, the tests it passed, and its time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-support.sh

jobs=${JOBS:-$(nproc)}
logs=build/logs
rm -rf "$logs"
mkdir -p "$logs"
started=$SECONDS
summary=()
current=""
passed_total=0 failed_total=0 skipped_total=0

# stage NAME: starts a stage; its output is shown and kept in build/logs/NN-NAME.log.
stage() {
  finish_stage
  current=$1
  current_log=$logs/$(printf '%02d' $((${#summary[@]} + 1)))-$(echo "$1" | tr -c 'A-Za-z0-9\n' '-' | tr -s '-').log
  : >"$current_log"
  current_started=$SECONDS
  printf '\n=== %s ===\n' "$1"
}

# The tests of the stage that just ended, from every ctest summary in its log: added to
# the run's totals, and told in stage_tests.
count_tests() {
  local log=$1 total failed skipped passed
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | awk '{s += $1} END {print s + 0}')
  failed=$(sed -n 's/.* \([0-9]*\) tests failed out of .*/\1/p' "$log" | awk '{s += $1} END {print s + 0}')
  skipped=$(grep -c '(Skipped)$' "$log" || true)
  passed=$((total - failed - skipped))
  passed_total=$((passed_total + passed))
  failed_total=$((failed_total + failed))
  skipped_total=$((skipped_total + skipped))
  if [ "$total" -eq 0 ]; then
    # The reproducibility check names each file it compared.
    local identical
    identical=$(grep -c 'identical in both builds$' "$log" || true)
    if [ "$identical" -gt 0 ]; then stage_tests="$identical files identical"; else stage_tests="-"; fi
  elif [ "$skipped" -eq 0 ]; then
    stage_tests="$passed of $total passed"
  else
    stage_tests="$passed of $total passed, $skipped skipped"
  fi
}

finish_stage() {  # finish_stage [failed]
  [ -n "$current" ] || return 0
  count_tests "$current_log"
  summary+=("$(printf '%-46s %-28s %5ds%s' "$current" "$stage_tests" $((SECONDS - current_started)) "${1:+  FAILED}")")
  [ -z "${1:-}" ] || failed_stage="$current (log: $current_log)"
  current=""
}

print_summary() {
  local status=$1
  if [ "$status" -eq 0 ]; then finish_stage; else finish_stage failed; fi
  printf '\n=== summary (the output of each stage: %s) ===\n' "$logs"
  printf '%-46s %-28s %6s\n' "stage" "tests" "time"
  printf '%s\n' "${summary[@]}"
  printf 'total time %dm%02ds\n' $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60))
  # The closing lines: every ctest test of the run, and how the run ended.
  echo "test-all: $passed_total passed, $failed_total failed, $skipped_total skipped"
  if [ "$status" -ne 0 ]; then
    echo "test-all: FAILED in stage \"${failed_stage:-?}\""
  fi
}
trap 'print_summary $?' EXIT

# run COMMAND...: runs a step of the current stage, its output shown and kept in the log.
run() {
  "$@" 2>&1 | tee -a "$current_log"
}
failed_stage=""

build() {  # build PRESET
  echo "configuring $1"
  cmake --preset "$1" >>"$current_log" 2>&1 || { tail -40 "$current_log"; return 1; }
  echo "building $1"
  run cmake --build --preset "$1" -j "$jobs"
}

stage "setup"
run scripts/setup.sh

stage "native build and tests"
build native
run ctest --preset native

stage "win32: the shipped files and the release zip"
build win32
run ctest --preset win32 -L static

stage "win32: the same bytes from another folder"
run tools/check-reproducible.sh

if can_run_32bit; then
  stage "win32: Windows-side tests against the shipped DLLs"
  # The test programs load build/win32's DLLs, built above.
  build win32-tests
  run ctest --preset win32 -LE static
  run ctest --preset win32-tests
else
  stage "win32: Windows-side tests (skipped: no 32-bit)"
  echo "This machine cannot execute 32-bit code (no IA-32 emulation in its kernel), so"
  echo "32-bit Wine cannot start here. The DLLs were checked as files above; the"
  echo "Windows-side tests run below on the 64-bit build of the same sources under"
  echo "64-bit Wine."
fi

stage "win64: Windows-side tests, 64-bit Wine"
build win64
run ctest --preset win64

if [ -x scripts/test-sanitizers.sh ]; then
  stage "sanitizers, valgrind, fuzzing"
  run scripts/test-sanitizers.sh
fi
