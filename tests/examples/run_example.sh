#!/usr/bin/env bash
# Converts one bundled example as the workbench's "Go" does (the schema,
# then the source, both from disk) in a copy of its folder, and compares the
# RESULT_FILES tree it writes with the expected one, byte for byte; the
# HTML pages among the results must also parse cleanly (check_html.sh).
# Usage: run_example.sh TRALVEX PROJECT_FILE EXPECTED_FOLDER WORK_FOLDER
set -euo pipefail
tralvex=$(realpath "$1") project=$(realpath "$2") expected=$(realpath "$3") work=$4
here=$(dirname "$(realpath "$0")")

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -d "$expected" ] || fail "no expected results in $expected"

# A project file holds the lines "schema =NAME" and "source =NAME", with
# names relative to the project file; "\" may separate their folders.
element() {
  local value
  value=$(sed -n "s/^$1 =//p" "$project" | tr -d '\r' | tr '\\' '/')
  [ -n "$value" ] || fail "$project names no $1"
  printf '%s' "$value"
}
schema=$(element schema)
source=$(element source)

# Results land beside the source: convert a copy, never the example itself.
rm -rf "$work"
mkdir -p "$work"
cp -R "$(dirname "$project")/." "$work/"
rm -rf "$work/RESULT_FILES"
cd "$work"
[ -e "$schema" ] || fail "schema $schema is missing"
[ -e "$source" ] || fail "source $source is missing"

status=0
"$tralvex" --console console.txt "$schema" "$source" || status=$?
if [ "$status" != 0 ]; then
  cat console.txt >&2
  fail "tralvex exited with status $status"
fi
[ -d RESULT_FILES ] || fail "no RESULT_FILES folder was written"
diff -r "$expected" RESULT_FILES || fail "results differ from $expected"

# Every HTML page the example writes must parse cleanly.
mapfile -t pages < <(find RESULT_FILES -type f \( -name '*.htm' -o -name '*.html' \) | sort)
if [ ${#pages[@]} -gt 0 ]; then
  bash "$here/check_html.sh" "${pages[@]}" || fail "an HTML result does not parse cleanly"
fi
echo "$(basename "$project"): results equal the expected ones"
