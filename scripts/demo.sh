#!/usr/bin/env bash
# Runs tralvex on the bundled hello example and prints the result.
set -euo pipefail
build="${1:-build}"
here="$(cd "$(dirname "$0")/.." && pwd)"
example="$here/examples/hello"
"$build/bin/tralvex" --version
echo "Source:"
cat "$example/source.txt"
echo "Result:"
"$build/bin/tralvex" -q "$example/schema.txt" - < "$example/source.txt"
echo
