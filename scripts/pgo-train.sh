#!/usr/bin/env bash
# Trains the profile of an optimised build: the runner built with counters
# converts generated inputs with the benchmark schemas; its counts land in
# PROFILE_DIR. Runs again only when the runner with counters has changed.
# Usage: scripts/pgo-train.sh TRAINING_BUILD_DIR PROFILE_DIR
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$1
PROFILE=$2
RUNNER=$BUILD/bin/tralvex
GEN=$BUILD/bin/tralvex_bench_gen
STAMP=$PROFILE/.trained

if [ -f "$STAMP" ] && [ "$STAMP" -nt "$RUNNER" ]; then
  exit 0
fi
rm -rf "$PROFILE"
mkdir -p "$PROFILE"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

SCHEMAS=$ROOT/bench/schemas
"$GEN" prose 4000000 "$WORK/prose.txt"
"$GEN" markup 2000000 "$WORK/markup.txt"
"$GEN" plain 4000000 "$WORK/plain.txt"
"$GEN" tree 200 2000 "$WORK/tree" "$WORK/tree.txt"

"$RUNNER" -q --no-save "$SCHEMAS/b1_keywords.sch" - < "$WORK/prose.txt" > /dev/null
"$RUNNER" -q --no-save "$SCHEMAS/b2_markup.sch" - < "$WORK/markup.txt" > /dev/null
"$RUNNER" -q --no-save "$SCHEMAS/token_rewrite.sch" - < "$WORK/plain.txt" > /dev/null
"$RUNNER" --no-save --console "$WORK/console.txt" "$SCHEMAS/token_rewrite.sch" - < "$WORK/plain.txt" > /dev/null
"$RUNNER" -q "$SCHEMAS/b1_keywords.sch" "$WORK/tree"
touch "$STAMP"
