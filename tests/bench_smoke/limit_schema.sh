#!/usr/bin/env bash
# The generated schema of the compile benchmark compiles completely: every
# clause becomes an event statement (999 with the two built-in ones), every
# target state is known, and the run reports no failure.
#   limit_schema.sh GEN TRALVEX WORK_DIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: limit_schema.sh GEN TRALVEX WORK_DIR" >&2; exit 2; }
gen=$1 tralvex=$2 work=$3
mkdir -p "$work"
"$gen" schema "$work/limits.sch"
"$tralvex" --no-save --listing --console - "$work/limits.sch" > "$work/limits.listing"
count=$(grep -c '^EVENT-STATEMENT ' "$work/limits.listing" || true)
if [ "$count" != 999 ]; then
  echo "the schema compiled to $count event statements, not 999" >&2
  exit 1
fi
if grep -n 'WARNING\|Too many states' "$work/limits.listing" >&2; then
  echo "the schema names states that the compiler did not know" >&2
  exit 1
fi
