#!/usr/bin/env bash
# fuzz.sh [SECONDS] [LIBFUZZER_OPTIONS...] - differential fuzzing of both libraries
# against the reference model (preset "fuzz": clang, libFuzzer, ASan, UBSan).
#
#   scripts/fuzz.sh 60                   the bounded run of scripts/test-sanitizers.sh
#   scripts/fuzz.sh 3600                 a longer run, e.g. before a release
#   scripts/fuzz.sh 0 -runs=10000000     a fixed number of executions instead of a time
#
# One process only (the machine's cores are shared). The growing corpus lives in
# build/fuzz/corpus, seeded from fuzz/corpus; a finding is written to build/fuzz/ as
# crash-* and can be replayed with build/fuzz/quorvel_fuzz FILE. Worth keeping: copy a
# minimised finding into fuzz/corpus/regressions/ so that the corpus replay test runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
jobs=${JOBS:-2}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target quorvel_fuzz
mkdir -p build/fuzz/corpus
time_limit=()
[ "$seconds" -gt 0 ] && time_limit=(-max_total_time="$seconds")
exec build/fuzz/quorvel_fuzz "${time_limit[@]}" -max_len=2048 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ "$@" build/fuzz/corpus fuzz/corpus
