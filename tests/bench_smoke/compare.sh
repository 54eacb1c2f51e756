#!/usr/bin/env bash
# Converts a generated input with tralvex and with a peer tool and requires
# byte-identical results.
#   compare.sh GEN TRALVEX WORK_DIR KIND BYTES SCHEMA MARK -- PEER [ARGS...]
# KIND and BYTES go to the generator; MARK is a text the conversion must
# produce, so that two tools that both copy the input unchanged do not pass.
set -euo pipefail
[ $# -ge 9 ] && [ "$8" = "--" ] || { echo "usage: compare.sh GEN TRALVEX WORK KIND BYTES SCHEMA MARK -- PEER..." >&2; exit 2; }
gen=$1 tralvex=$2 work=$3 kind=$4 bytes=$5 schema=$6 mark=$7
shift 8
export LC_ALL=C
mkdir -p "$work"
input=$work/$kind.txt
"$gen" "$kind" "$bytes" "$input"
"$@" < "$input" > "$work/$kind.peer.out"
status=0
"$tralvex" -q --no-save "$schema" - < "$input" > "$work/$kind.tralvex.out" || status=$?
if [ "$status" -ne 0 ]; then
  echo "tralvex exited with status $status" >&2
  exit 1
fi
if ! grep -qF -- "$mark" "$work/$kind.peer.out"; then
  echo "the peer's output lacks \"$mark\": the generated input does not exercise the conversion" >&2
  exit 1
fi
if ! cmp "$work/$kind.peer.out" "$work/$kind.tralvex.out"; then
  line=$(cmp "$work/$kind.peer.out" "$work/$kind.tralvex.out" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p' || true)
  if [ -n "$line" ]; then
    echo "line $line, peer:    $(sed -n "${line}p" "$work/$kind.peer.out")" >&2
    echo "line $line, tralvex: $(sed -n "${line}p" "$work/$kind.tralvex.out")" >&2
  fi
  exit 1
fi
