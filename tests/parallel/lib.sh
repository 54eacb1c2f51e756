# Shared by the --jobs and --files-from tests. Each test gets a fresh folder
# of its own under WORK_BASE, removed when it ends.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# fresh_work WORK_BASE: makes and enters a new folder; sets $work.
fresh_work() {
  mkdir -p "$1"
  work=$(mktemp -d "$1/run.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  cd "$work"
}

# same_tree A B WHAT: the two trees hold the same files with the same bytes.
same_tree() {
  diff -r "$1" "$2" >&2 || fail "$3: the result trees differ"
}

# console_body FILE: the console without the clock (dates, times, elapsed).
console_body() {
  sed -E -e 's/[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}/DATE/' \
         -e 's/(Millisecond\(s\) elapsed = ).*/\1/' "$1"
}

# one_line FILE WHAT: the file holds exactly one line.
one_line() {
  [ "$(wc -l < "$1")" = 1 ] || { cat "$1" >&2; fail "$2: expected one line on standard error"; }
}
