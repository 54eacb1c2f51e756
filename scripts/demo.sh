#!/usr/bin/env bash
# Converts the markup example with tralvex and prints its source and result.
# No result file is written, so the examples folder stays as it is.
set -euo pipefail
build="${1:-build}"
here="$(cd "$(dirname "$0")/.." && pwd)"
example="$here/examples/markup"
tralvex="$build/bin/tralvex"
case "$tralvex" in /*) ;; *) tralvex="$here/$tralvex" ;; esac

"$tralvex" --version
echo "Schema: examples/markup/markup.sch"
echo "Source: examples/markup/notes.txt"
echo "----"
cat "$example/notes.txt"
echo "---- result:"
"$tralvex" -q --no-save --result - "$example/markup.sch" "$example/notes.txt"
