#!/usr/bin/env bash
# valgrind-tests.sh [BUILD_DIR] - runs the native test programs under valgrind memcheck:
# any leak, invalid read or write, or use of uninitialised memory fails the run.
#
# BUILD_DIR defaults to build/native (the native preset), which is configured and built
# first if needed. The concurrency test is left to ThreadSanitizer (scripts/test-sanitizers.sh):
# valgrind runs threads one at a time, so it would only be slow, not stricter.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/native}
jobs=${JOBS:-2}

if [ "$build" = build/native ]; then
  cmake --preset native >/dev/null
fi
cmake --build "$build" -j "$jobs" --target plugin_test unit_test alloc_failure_test platform_test quorvel_fuzz_replay \
  quorvel_lint_fuzz_replay probe_lsp_test quorvel_lsp_fuzz_replay

status=0
run() {  # run [VALGRIND_OPTION...] NAME ARGS...
  local options=()
  while [ "${1#--}" != "$1" ]; do options+=("$1"); shift; done
  echo "valgrind: $*"
  if ! valgrind --quiet --suppressions=scripts/valgrind.supp "${options[@]}" --leak-check=full --show-leak-kinds=definite,indirect,possible \
      --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1 \
      "$build/$1" "${@:2}" >"$build/valgrind-$1.log" 2>&1; then
    echo "valgrind: $1 FAILED (log: $build/valgrind-$1.log)"
    tail -40 "$build/valgrind-$1.log"
    status=1
  fi
}
run plugin_test
run unit_test
# This program replaces operator new and delete with malloc and free; memcheck's own
# operator new interception then pairs the two wrongly and reports mismatched frees.
run --show-mismatched-frees=no alloc_failure_test
run platform_test
run quorvel_fuzz_replay fuzz/corpus
run quorvel_lint_fuzz_replay fuzz/lint_corpus
run probe_lsp_test
run quorvel_lsp_fuzz_replay fuzz/lsp_corpus
[ $status -eq 0 ] && echo "valgrind: no leaks, no memory errors"
exit $status
