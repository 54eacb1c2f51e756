#!/usr/bin/env bash
# Peak memory of a folder run whose first file is large, with the console
# on (written to /dev/null) and dropped (-q), one job against --jobs 4: what
# waits for its turn on the console of a --jobs run is bounded, so the peak
# stays near one job's. Prints one table.
# Usage: bash bench/console_memory.sh [BUILD_DIR]   (BENCH_BIG_BYTES=100000000)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
TRALVEX=$BUILD/bin/tralvex
GEN=$BUILD/bin/tralvex_bench_gen
TIMER=$BUILD/bin/tralvex_bench_time
SCHEMA=$ROOT/bench/schemas/b1_keywords.sch
BIG_BYTES=${BENCH_BIG_BYTES:-100000000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The large file comes first in walk order (a folder's files come before its
# subfolders); 400 small files in subfolders follow it.
mkdir -p "$work/tree"
"$GEN" prose "$BIG_BYTES" "$work/tree/0_big.txt"
"$GEN" tree 400 20000 "$work/tree/small" "$work/all.txt"

printf '%-28s %10s %12s %6s\n' "run" "seconds" "peak MiB" "status"
for run in "one job|--console /dev/null" "--jobs 4|--console /dev/null --jobs 4" \
           "one job, -q|-q" "--jobs 4, -q|-q --jobs 4"; do
  name=${run%%|*} options=${run#*|}
  rm -rf "$work/RESULT_FILES"
  # shellcheck disable=SC2086
  read -r seconds kib status < <("$TIMER" - - -- "$TRALVEX" $options "$SCHEMA" "$work/tree")
  printf '%-28s %10s %12s %6s\n' "$name" "$seconds" "$((kib / 1024))" "$status"
done
