#!/usr/bin/env bash
# Converts read-me files, written as such files are written in the wild,
# with the markup example, and checks each result: it equals the expected
# page (NAME.htm beside NAME.md, checked by hand), it parses cleanly as
# HTML (check_html.sh), and it keeps every word of the read-me: each word
# (a run of letters and digits) occurs in the page at least as often as in
# the read-me, so that no construct swallows text (the numbers of numbered
# items are not words: the list numbers them).
# Usage: run_readmes.sh TRALVEX SCHEMA READMES_FOLDER WORK_FOLDER
set -euo pipefail
export LC_ALL=C
tralvex=$1 schema=$2 readmes=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work"

# The words of a file, one per line with its count, sorted.
word_counts() { sed -E 's/^ *[0-9]+\. //' "$1" | grep -oE '[[:alnum:]]+' | sort | uniq -c | awk '{print $2, $1}'; }

total=0 failed=0
for readme in "$readmes"/*.md; do
  name=$(basename "$readme" .md)
  total=$((total + 1))
  page=$work/$name.htm
  if ! "$tralvex" -q --no-save --result "$page" "$schema" "$readme"; then
    echo "FAIL: $name: tralvex failed" >&2
    failed=$((failed + 1))
    continue
  fi
  problems=""
  diff "$readmes/$name.htm" "$page" >&2 || problems+=" differs from $name.htm;"
  bash "$here/check_html.sh" "$page" || problems+=" does not parse cleanly;"
  lost=$(join -a 1 -e 0 -o 0,1.2,2.2 <(word_counts "$readme") <(word_counts "$page") | awk '$3 < $2 {print $1}')
  [ -z "$lost" ] || problems+=" loses the words: $(echo $lost);"
  if [ -n "$problems" ]; then
    echo "FAIL: $name:$problems" >&2
    failed=$((failed + 1))
  fi
done
[ "$total" -gt 0 ] || { echo "FAIL: no read-me in $readmes" >&2; exit 1; }
echo "$((total - failed)) of $total read-mes give their expected page"
[ "$failed" = 0 ]
