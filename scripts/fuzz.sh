#!/usr/bin/env bash
# fuzz.sh [--lint|--lsp] [SECONDS] [LIBFUZZER_OPTIONS...] - a fuzz run (preset "fuzz":
# clang, libFuzzer, ASan, UBSan) of one of three targets:
#
#   (default)  both libraries against the reference model, on made-up lists
#   --lint     the list doctor on any bytes: no crash, the same diagnostics from a file
#              read in blocks as from memory, every line well formed, in both languages
#   --lsp      the language server's message reader and positions on any bytes
#
#   scripts/fuzz.sh 60                   the bounded run of scripts/test-sanitizers.sh
#   scripts/fuzz.sh --lint 3600          a longer run, e.g. before a release
#   scripts/fuzz.sh 0 -runs=10000000     a fixed number of executions instead of a time
#
# One process only (the machine's cores are shared). The growing corpus lives in
# build/fuzz/corpus (build/fuzz/lint-corpus), seeded from fuzz/corpus (fuzz/lint_corpus);
# a finding is written to build/fuzz/ as crash-* (lint-crash-*) and can be replayed with
# the target: build/fuzz/quorvel_fuzz FILE (quorvel_lint_fuzz). Worth keeping: copy a
# minimised finding into the seed corpus's regressions/ folder, so that the corpus replay
# test runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
target=quorvel_fuzz corpus=corpus seeds=fuzz/corpus prefix=build/fuzz/ max_len=2048
if [ "${1:-}" = "--lint" ]; then
  target=quorvel_lint_fuzz corpus=lint-corpus seeds=fuzz/lint_corpus prefix=build/fuzz/lint- max_len=4096
  shift
elif [ "${1:-}" = "--lsp" ]; then
  target=quorvel_lsp_fuzz corpus=lsp-corpus seeds=fuzz/lsp_corpus prefix=build/fuzz/lsp- max_len=4096
  shift
fi
seconds=${1:-60}
shift || true
jobs=${JOBS:-2}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "$target"
mkdir -p "build/fuzz/$corpus"
time_limit=()
[ "$seconds" -gt 0 ] && time_limit=(-max_total_time="$seconds")
exec "build/fuzz/$target" "${time_limit[@]}" -max_len="$max_len" -print_final_stats=1 \
  -artifact_prefix="$prefix" "$@" "build/fuzz/$corpus" "$seeds"
