#!/usr/bin/env bash
# The examples folder must carry what the workbench looks for in it: the
# preferences file naming an existing project, the help folder with the
# first help file, and the read-me document.
# Usage: check_preferences.sh EXAMPLES_FOLDER
set -euo pipefail
examples=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

project=$(sed -n 's/^project=//p' "$examples/preferences.txt" | tr -d '\r' | tr '\\' '/')
[ -n "$project" ] || fail "preferences.txt names no project"
[ -f "$examples/$project" ] || fail "preferences.txt names $project, which does not exist"
[ -s "$examples/help/help_about_help.txt" ] || fail "help/help_about_help.txt is missing or empty"
[ -s "$examples/readme_and_license.htm" ] || fail "readme_and_license.htm is missing or empty"
for help in "$examples"/help/*; do
  case "$help" in *_help.txt) ;; *) fail "$help is not named *_help.txt, so the Help command never offers it" ;; esac
done
echo "preferences name $project; help and read-me files are in place"
