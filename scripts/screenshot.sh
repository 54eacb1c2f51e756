#!/usr/bin/env bash
# Takes the pictures of the workbench shown in the docs, under a virtual
# display: docs/qelm.png (the hello example run from the command line),
# docs/qelm_suspended.png (a suspended run with its current token selected),
# docs/qelm_case.png (stepping a token whose letter case the schema changes),
# docs/qelm_menus.png (the menus of a suspended run, the Control menu open)
# and docs/qelm_failure.png (a run that failed, with its failure line).
# Usage: scripts/screenshot.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Copies, so that no result tree or preferences are written into the examples.
cp "$here/examples/hello/schema.txt" "$here/examples/hello/source.txt" "$here/examples/hello/hello.prj" "$work/"
# A schema that expects only the word "a" fails on the "b" of its source.
printf 'Only the word "a" is expected.\r\n\\\\\r\n-r  "a".w  .&\r\n    .eot   .end\r\n' > "$work/only_a.txt"
printf 'a b a' > "$work/abc.txt"
printf 'schema =only_a.txt\r\nsource =abc.txt' > "$work/broken.prj"
# The hello schema with its words upper-cased.
sed 's/^\\\\\r\{0,1\}$/&\n|tz_word_case.U/' "$work/schema.txt" > "$work/upper.txt"
printf 'schema =upper.txt\r\nsource =source.txt' > "$work/upper.prj"
mkdir -p "$work/home/Examples" "$here/docs"
shoot() {  # picture, then the environment and arguments of the run
  local picture=$1
  shift
  env QELM_HOME="$work/home" QELM_SCREENSHOT="$here/docs/$picture" "$@" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/qelm" "${QELM_ARGS[@]}" || true
  echo "saved $here/docs/$picture"
}
QELM_ARGS=("$work/schema.txt" "$work/source.txt")
shoot qelm.png
QELM_ARGS=(--project "$work/hello.prj")
shoot qelm_suspended.png QELM_SCREENSHOT_GO=6
QELM_ARGS=(--project "$work/broken.prj")
shoot qelm_failure.png QELM_SCREENSHOT_GO=0
QELM_ARGS=(--project "$work/upper.prj")
shoot qelm_case.png QELM_SCREENSHOT_GO=6
QELM_ARGS=(--project "$work/hello.prj")
shoot qelm_menus.png QELM_SCREENSHOT_GO=6 QELM_SCREENSHOT_MENU=mnuControl
