#!/usr/bin/env bash
# Runs the qelm workbench on the bundled hello example under a virtual
# display and saves a picture of its window, as the run leaves it, to
# docs/qelm.png. Usage: scripts/screenshot.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A copy, so that the result tree is not written into the examples.
cp "$here/examples/hello/schema.txt" "$here/examples/hello/source.txt" "$work/"
mkdir -p "$here/docs"
QELM_SCREENSHOT="$here/docs/qelm.png" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/bin/qelm" "$work/schema.txt" "$work/source.txt"
echo "saved $here/docs/qelm.png"
