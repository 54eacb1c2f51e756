#!/usr/bin/env bash
# A generated tree converted with the B1 schema by one job and by several:
# the result trees are byte-identical, and so are the consoles but for the
# clock (every file's lines stay together, in the walk's order).
# Usage: b1_tree.sh GEN TRALVEX SCHEMA WORK_BASE
. "$(dirname "$0")/lib.sh"
gen=$(realpath "$1") tralvex=$(realpath "$2") schema=$(realpath "$3")
fresh_work "$4"

"$gen" tree 250 3000 tree one.txt
"$tralvex" --console c1.txt "$schema" tree || fail "one job exited with $?"
mv RESULT_FILES one
for jobs in 2 4 0; do
  "$tralvex" --jobs "$jobs" --console "jobs$jobs.txt" "$schema" tree 2> err.txt || fail "--jobs $jobs exited with $?"
  [ ! -s err.txt ] || { cat err.txt >&2; fail "--jobs $jobs wrote to standard error"; }
  same_tree one RESULT_FILES "--jobs $jobs"
  [ "$(find RESULT_FILES -type f | wc -l)" = 250 ] || fail "--jobs $jobs: not 250 result files"
  diff <(console_body c1.txt) <(console_body "jobs$jobs.txt") >&2 || fail "--jobs $jobs: the console differs"
  rm -rf RESULT_FILES
done
echo "B1 tree: 1, 2, 4 and one job per core give the same results and console"
