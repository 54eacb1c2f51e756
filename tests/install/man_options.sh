#!/usr/bin/env bash
# The options a program's --help names and those in the OPTIONS section of
# its man page are the same set, and each long option that takes an argument
# names it the same way in both (--result FILE).
# Usage: man_options.sh PROGRAM MAN_PAGE_ROFF
set -euo pipefail
program=$1 page=$2

# Options: "-x" or "--word" standing after a blank, a comma, a bracket or a
# line start.
options() { grep -oE '(^|[][ ,(])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[][ ,(]//' | sort -u; }

# "--word ARG" for every long option that starts a line, from the line's
# options up to their description (ARG empty when it takes none).
arguments() {
  grep -E '^ *-' | sed -E 's/^ *//; s/( Excludes:|  ).*//' |
    grep -oE -- '--[A-Za-z][A-Za-z0-9-]*( [A-Z][A-Z_]*\b)?' | sort -u
}

help_text=$("$program" --help)
man_text=$(awk '/^\.SH /{inside = ($2 == "OPTIONS")} inside' "$page" | sed 's/\\f[BIRP]//g')
help=$(options <<<"$help_text")
man=$(options <<<"$man_text")
if [ -z "$help" ]; then echo "FAIL: $program --help names no option"; exit 1; fi
if [ "$help" != "$man" ]; then
  echo "FAIL: --help and the man page differ (< only in --help, > only in the man page):"
  diff <(echo "$help") <(echo "$man") | grep '^[<>]'
  exit 1
fi
help_arguments=$(arguments <<<"$help_text")
man_arguments=$(arguments <<<"$man_text")
if [ "$help_arguments" != "$man_arguments" ]; then
  echo "FAIL: --help and the man page name an option's argument differently (< --help, > man page):"
  diff <(echo "$help_arguments") <(echo "$man_arguments") | grep '^[<>]'
  exit 1
fi
echo "man page and --help name the same options:" $help
