#!/usr/bin/env bash
# test-all.sh - builds everything and runs every test: the README's test command.
#
#   setup        the i386 emulator's registration put in each state a machine can be in
#                (switched off, an old QEMU, a missing file, a noexec TMPDIR, a wrong
#                mirror, the emulator gone) and set right by setup-qemu-i386.sh; as root
#   native       the .so twins: unit, behaviour and platform tests
#   win32        the shipped 32-bit DLLs and probe (win32-thread compiler): checked as
#                files, the release zip packed and checked, rebuilt elsewhere and
#                compared byte for byte; the probe under 32-bit Wine
#   win32-tests  the GoogleTest programs (posix-thread compiler) against those DLLs,
#                under 32-bit Wine
#   win64        the same sources as 64-bit Windows programs, tests under 64-bit Wine
#   then sanitizers, valgrind and a bounded fuzz run, when those scripts are present
#
# 32-bit Wine runs natively where the kernel runs 32-bit code, and through QEMU's
# qemu-i386 where it does not (scripts/setup-qemu-i386.sh registers it); the stage's name
# says which. Emulated, the CPU-dispatch tests run once more for each CPU model that
# selects another 32-bit scan path (QEMU_CPU): QEMU emulates no AVX-512, so the 32-bit
# AVX-512 path runs only where the CPU runs 32-bit code natively and has AVX-512.
#
# Every Windows-side stage runs in the checkout's one Wine prefix, build/wineprefix,
# made by the first of them. The output of each stage is kept in build/logs/; the run
# ends with a summary: each stage, the tests it passed, and its time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-support.sh
source scripts/heartbeat.sh

jobs=${JOBS:-$(nproc)}
logs=build/logs
rm -rf "$logs"
mkdir -p "$logs"
started=$SECONDS
summary=()
current=""
passed_total=0 failed_total=0 skipped_total=0
skipped_notes=()
name_width=62

# stage NAME: starts a stage; its output is shown and kept in build/logs/NN-NAME.log.
stage() {
  finish_stage
  current=$1
  current_log=$logs/$(printf '%02d' $((${#summary[@]} + 1)))-$(echo "$1" | tr -c 'A-Za-z0-9\n' '-' | tr -s '-').log
  : >"$current_log"
  current_started=$SECONDS
  stage_trees=""
  printf '\n=== %s ===\n' "$1"
}

# The tests of the stage that just ended, from every ctest summary in its log: added to
# the run's totals, and told in stage_tests.
count_tests() {
  local log=$1 total failed skipped passed
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | awk '{s += $1} END {print s + 0}')
  failed=$(sed -n 's/.* \([0-9]*\) tests failed out of .*/\1/p' "$log" | awk '{s += $1} END {print s + 0}')
  skipped=$(grep -c '(Skipped)$' "$log" || true)
  note_skipped "$log"
  passed=$((total - failed - skipped))
  passed_total=$((passed_total + passed))
  failed_total=$((failed_total + failed))
  skipped_total=$((skipped_total + skipped))
  if [ "$total" -eq 0 ]; then
    # The reproducibility check names each file it compared.
    local identical
    identical=$(grep -c 'identical in both builds$' "$log" || true)
    # The emulator's registration test names each state it put the machine in.
    local states
    states=$(grep -c '^state .*: as expected$' "$log" || true)
    if [ "$identical" -gt 0 ]; then stage_tests="$identical files identical"
    elif [ "$states" -gt 0 ]; then stage_tests="$states states as expected"
    else stage_tests="-"; fi
    # A stage that could not run here says why on a line of its own.
    local reason
    reason=$(sed -n 's/^skipped: //p' "$log" | head -1)
    [ -z "$reason" ] || skipped_notes+=("$current: $reason")
  elif [ "$skipped" -eq 0 ]; then
    stage_tests="$passed of $total passed"
  else
    stage_tests="$passed of $total passed, $skipped skipped"
  fi
}

# Every test the stage's ctest runs skipped, named with its reason (the test's own words,
# from ctest's full log of the build tree that ran it), for the summary.
note_skipped() {  # note_skipped LOG
  local log=$1 name tree reason
  while read -r name; do
    reason=""
    # The stage's own trees first; a script's ctest (the sanitizer stage) may use any.
    for tree in $stage_trees $(cd build && ls -d */ 2>/dev/null | tr -d /); do
      reason=$(awk -v t="$name" '
        $0 ~ ("^[0-9]+/[0-9]+ Testing: " t "$") {inside = 1; next}
        inside && /^[0-9]+\/[0-9]+ Testing: / {inside = 0}
        inside && /: Skipped$/ {getline; print; exit}' "build/$tree/Testing/Temporary/LastTest.log" 2>/dev/null)
      [ -z "$reason" ] || break
    done
    skipped_notes+=("$current: $name: ${reason:-no reason given}")
  done < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
}

finish_stage() {  # finish_stage [failed]
  [ -n "$current" ] || return 0
  count_tests "$current_log"
  summary+=("$(printf '%-*s %-28s %5ds%s' "$name_width" "$current" "$stage_tests" $((SECONDS - current_started)) "${1:+  FAILED}")")
  [ -z "${1:-}" ] || failed_stage="$current (log: $current_log)"
  current=""
}

print_summary() {
  local status=$1
  if [ "$status" -eq 0 ]; then finish_stage; else finish_stage failed; fi
  printf '\n=== summary (the output of each stage: %s) ===\n' "$logs"
  printf '%-*s %-28s %6s\n' "$name_width" "stage" "tests" "time"
  printf '%s\n' "${summary[@]}"
  if [ ${#skipped_notes[@]} -gt 0 ]; then
    echo "skipped:"
    printf '  %s\n' "${skipped_notes[@]}"
  fi
  printf 'total time %dm%02ds\n' $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60))
  # The closing lines: every ctest test of the run, and how the run ended.
  echo "test-all: $passed_total passed, $failed_total failed, $skipped_total skipped"
  if [ "$status" -ne 0 ]; then
    echo "test-all: FAILED in stage \"${failed_stage:-?}\""
  fi
}
trap 'print_summary $?' EXIT

# run COMMAND...: runs a step of the current stage, its output shown and kept in the log,
# with a line every 15 s that it prints nothing.
run() {
  heartbeat "$@" | tee -a "$current_log"
}

# run_ctest PRESET [ARGS...]: ctest on a preset's build tree, which is remembered for the
# reasons of skipped tests.
run_ctest() {
  stage_trees="$stage_trees $1"
  run ctest --preset "$@"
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

stage "setup: the i386 emulator's registration from every state"
run tools/test-qemu-registration.sh

stage "native build and tests"
build native
run_ctest native

stage "win32: the shipped files and the release zip"
build win32
run_ctest win32 -L static

stage "win32: the same bytes from another folder"
run tools/check-reproducible.sh

case $(i386_mode) in
  native) how="32-bit Wine, native" ;;
  emulated) how="32-bit Wine emulated by qemu-i386" ;;
  *) how="" ;;
esac
if [ -n "$how" ]; then
  stage "win32: Windows-side tests, $how"
  if [ "$(i386_mode)" = emulated ]; then
    echo "This kernel runs no 32-bit code; QEMU's user-mode emulator runs 32-bit Wine and, in it,"
    echo "the real 32-bit DLLs and probe ($(i386_emulator_version)). Its default CPU model"
    echo "(max) has AVX2; the next stage runs the CPU-dispatch tests on models without it."
  fi
  # The test programs load build/win32's DLLs, built above.
  build win32-tests
  run_ctest win32 -LE static
  run_ctest win32-tests
  if [ "$(i386_mode)" = emulated ]; then
    stage "win32: CPU dispatch under emulated CPU models (QEMU_CPU)"
    echo "The scan paths that each model selects: pentium3 has no SSE2 (the scalar path), Conroe"
    echo "SSE2 without AVX2; the default model above took AVX2. QEMU emulates no AVX-512: the"
    echo "32-bit AVX-512 path runs only on a CPU that has it and runs 32-bit code natively."
    for model in pentium3 Conroe; do
      echo "--- QEMU_CPU=$model"
      QEMU_CPU=$model run_ctest win32-tests -R '^(plugin_test|unit_test|key_search_paths_test)$' -V |
        grep -E '^[0-9]+: scan path|Test +#|tests passed|tests failed|Failure|FAILED|error'
    done
  fi
else
  stage "win32: Windows-side tests (not run: no 32-bit Wine)"
  echo "32-bit Wine cannot start here: the kernel runs no 32-bit code and no emulator is"
  echo "registered (scripts/setup-qemu-i386.sh, which setup runs, could not register one)."
  echo "The DLLs were checked as files above; the Windows-side tests run below on the 64-bit"
  echo "build of the same sources under 64-bit Wine."
  skipped_notes+=("the 32-bit Windows-side tests: this machine cannot run 32-bit Wine")
fi

stage "win64: Windows-side tests, 64-bit Wine"
build win64
run_ctest win64

if [ -x scripts/test-sanitizers.sh ]; then
  stage "sanitizers, valgrind, fuzzing"
  run scripts/test-sanitizers.sh
fi
