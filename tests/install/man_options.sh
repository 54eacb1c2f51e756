#!/usr/bin/env bash
# The options a program's --help names and those in the OPTIONS section of
# its man page are the same set.
# Usage: man_options.sh PROGRAM MAN_PAGE_ROFF
set -euo pipefail
program=$1 page=$2

# Options: "-x" or "--word" standing after a blank, a comma, a bracket or a
# line start.
options() { grep -oE '(^|[][ ,(])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[][ ,(]//' | sort -u; }

help=$("$program" --help | options)
man=$(awk '/^\.SH /{inside = ($2 == "OPTIONS")} inside' "$page" | sed 's/\\f[BIRP]//g' | options)
if [ -z "$help" ]; then echo "FAIL: $program --help names no option"; exit 1; fi
if [ "$help" != "$man" ]; then
  echo "FAIL: --help and the man page differ (< only in --help, > only in the man page):"
  diff <(echo "$help") <(echo "$man") | grep '^[<>]'
  exit 1
fi
echo "man page and --help name the same options:" $help
