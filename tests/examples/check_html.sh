#!/usr/bin/env bash
# Checks that HTML files parse cleanly: the HTML parser of xmllint must
# report nothing, and the file must be well-formed XML as well (a fragment
# is checked inside one root element), so that every element is closed
# and nested, and every "&" and "<" of the text is written as an entity.
# Usage: check_html.sh FILE...
set -euo pipefail

command -v xmllint > /dev/null || { echo "FAIL: xmllint is missing (Debian package libxml2-utils)" >&2; exit 1; }

# HTML's void elements (<img ...>, <hr>, <br>) have no end tag; for the
# XML check they are written as the empty elements they are.
void_elements_closed() {
  sed -E 's#<(area|base|br|col|embed|hr|img|input|link|meta|source|track|wbr)((\s[^>]*[^/>])?)\s*>#<\1\2/>#gI'
}

failed=0
for file in "$@"; do
  report=$(xmllint --html --noout "$file" 2>&1) || true
  if grep -qi '<html' "$file"; then
    report+=$(void_elements_closed < "$file" | xmllint --noout - 2>&1) || true
  else
    report+=$( { echo '<fragment>'; void_elements_closed < "$file"; echo '</fragment>'; } | xmllint --noout - 2>&1) || true
  fi
  if [ -n "$report" ]; then
    echo "FAIL: $file does not parse cleanly:" >&2
    echo "$report" >&2
    failed=1
  fi
done
[ "$failed" = 0 ]
