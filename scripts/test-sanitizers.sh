#!/usr/bin/env bash
# test-sanitizers.sh - the native tests under the dynamic checkers, in about ten minutes
# on two cores:
#
#   asan      the whole native test suite with AddressSanitizer, LeakSanitizer and UBSan
#   tsan      the concurrency test with ThreadSanitizer
#   valgrind  the native test programs under memcheck (scripts/valgrind-tests.sh)
#   fuzz      a bounded differential fuzz run of both libraries (scripts/fuzz.sh 60), and
#             one of the list doctor (scripts/fuzz.sh --lint 30)
#
# Called by scripts/test-all.sh (which prints a line whenever a step is silent for 15 s);
# runs on its own as well. FUZZ_SECONDS changes the
# differential run's time, LINT_FUZZ_SECONDS the list doctor's.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
export JOBS=$jobs
stage() { printf '\n--- %s ---\n' "$*"; }

# Any report is fatal, and leaks are looked for at every exit.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

stage "asan: AddressSanitizer, LeakSanitizer, UBSan over the native test suite"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan

stage "tsan: ThreadSanitizer over the concurrency test"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target concurrency_test
ctest --preset tsan

stage "valgrind: memcheck over the native test programs"
scripts/valgrind-tests.sh

# fuzz_run TITLE SECONDS [--lint]: a bounded run of a target. libFuzzer reports every new
# input and its dictionary: hundreds of lines, kept in a log; shown here are its closing
# figures, or the end of the log when it found something.
fuzz_run() {
  local title=$1 seconds=$2 log=build/fuzz/fuzz-run${3:+-lint}.log
  stage "fuzz: $title"
  mkdir -p build/fuzz
  echo "fuzz: building the target (if needed), then running it for ${seconds}s (its output: $log)"
  if scripts/fuzz.sh ${3:-} "$seconds" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)
    echo "fuzz: ${runs:-?} runs in ${seconds}s, no crash, no leak, every check held; ${added:-0} new inputs"
  else
    echo "fuzz: FAILED; the end of $log:"
    tail -60 "$log"
    exit 1
  fi
}
fuzz_run "both libraries against the reference model" "${FUZZ_SECONDS:-60}"
fuzz_run "the list doctor on any bytes" "${LINT_FUZZ_SECONDS:-30}" --lint
