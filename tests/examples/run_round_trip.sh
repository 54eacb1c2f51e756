#!/usr/bin/env bash
# Converts the markup example's notes to HTML and that HTML back to text
# with the html2text example. The text must equal the expected one, and it
# must hold the words of the notes in their order once the marks of both
# languages (#, *, -, `, >, brackets and the fence lines) are left out.
# Usage: run_round_trip.sh TRALVEX EXAMPLES_FOLDER EXPECTED_TEXT WORK_FOLDER
set -euo pipefail
tralvex=$1 examples=$2 expected=$3 work=$4
here=$(dirname "$(realpath "$0")")

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
notes=$examples/markup/notes.txt

"$tralvex" -q --no-save "$examples/markup/markup.sch" - < "$notes" > "$work/notes.htm" \
  || fail "the markup example failed on $notes"
bash "$here/check_html.sh" "$work/notes.htm" || fail "the markup example wrote HTML that does not parse cleanly"
"$tralvex" -q --no-save "$examples/html2text/html2text.sch" - < "$work/notes.htm" > "$work/notes.txt" \
  || fail "the html2text example failed on the markup example's result"
diff "$expected" "$work/notes.txt" || fail "the text differs from $expected"

# Brackets become blanks, so that a link's text and target stay two words.
words() { sed '/^[[:blank:]]*```/d' "$1" | tr -d '#*`>-' | tr '[]()' '    ' | tr -s ' \t\n' '\n' | sed '/^$/d'; }
words "$notes" > "$work/source.words"
words "$work/notes.txt" > "$work/text.words"
diff "$work/source.words" "$work/text.words" || fail "the text does not give back the words of $notes"
echo "markup to HTML to text gives back the words of $(basename "$notes")"
