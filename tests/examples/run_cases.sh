#!/usr/bin/env bash
# Converts the small cases of one case file with one schema and compares
# each result with the case's expected text.
#
# A case starts with a line "=== title"; the lines up to a line "---" are
# the input (given as standard input, without the line end of its last
# line), and the lines up to the next case or the end of the file are the
# expected result. Line ends at the end of the result and of the expected
# text are not compared. Lines before the first case are comments.
# With a fifth argument "html" the results are HTML, and each must also
# parse cleanly (check_html.sh).
# Usage: run_cases.sh TRALVEX SCHEMA CASE_FILE WORK_FOLDER [html]
set -euo pipefail
tralvex=$1 schema=$2 cases=$3 work=$4 kind=${5:-text}
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work"

# Split the file into N.input, N.expected and N.title.
awk -v work="$work" '
  function flush(    file) {
    if (!n) return
    file = work "/" n
    printf "%s", input > (file ".input"); close(file ".input")
    printf "%s", expected > (file ".expected"); close(file ".expected")
  }
  /^=== / {
    flush(); n++; part = "input"; input = ""; expected = ""; first = 1
    print substr($0, 5) > (work "/" n ".title"); close(work "/" n ".title")
    next
  }
  !n { next }
  part == "input" && /^---$/ { part = "expected"; first = 1; next }
  part == "input" { input = input (first ? "" : "\n") $0; first = 0; next }
  { expected = expected (first ? "" : "\n") $0; first = 0 }
  END { flush() }
' "$cases"

total=0 failed=0
shopt -s nullglob
for title_file in "$work"/*.title; do
  case_=${title_file%.title}
  total=$((total + 1))
  status=0
  actual=$("$tralvex" -q --no-save "$schema" - < "$case_.input") || status=$?
  expected=$(cat "$case_.expected")
  if [ "$status" != 0 ]; then
    echo "FAIL: case \"$(cat "$title_file")\" exited with status $status" >&2
    failed=$((failed + 1))
  elif [ "$actual" != "$expected" ]; then
    echo "FAIL: case \"$(cat "$title_file")\" gave another result:" >&2
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
    failed=$((failed + 1))
  elif [ "$kind" = html ] && ! { printf '%s\n' "$actual" > "$case_.htm" && bash "$here/check_html.sh" "$case_.htm"; }; then
    echo "FAIL: case \"$(cat "$title_file")\" wrote HTML that does not parse cleanly" >&2
    failed=$((failed + 1))
  fi
done
if [ "$total" = 0 ]; then
  echo "FAIL: $cases holds no case" >&2
  exit 1
fi
echo "$(basename "$cases"): $((total - failed)) of $total cases give their expected result"
[ "$failed" = 0 ]
