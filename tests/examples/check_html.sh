#!/usr/bin/env bash
# Checks that HTML files parse cleanly: the HTML parser of xmllint must
# report nothing, and the file must be well-formed XML as well (a fragment
# is checked inside one root element), so that every element is closed
# and nested, and every "&" and "<" of the text is written as an entity.
# Usage: check_html.sh FILE...
set -euo pipefail

command -v xmllint > /dev/null || { echo "FAIL: xmllint is missing (Debian package libxml2-utils)" >&2; exit 1; }

failed=0
for file in "$@"; do
  report=$(xmllint --html --noout "$file" 2>&1) || true
  if grep -qi '<html' "$file"; then
    report+=$(xmllint --noout "$file" 2>&1) || true
  else
    report+=$( { echo '<fragment>'; cat "$file"; echo '</fragment>'; } | xmllint --noout - 2>&1) || true
  fi
  if [ -n "$report" ]; then
    echo "FAIL: $file does not parse cleanly:" >&2
    echo "$report" >&2
    failed=1
  fi
done
[ "$failed" = 0 ]
