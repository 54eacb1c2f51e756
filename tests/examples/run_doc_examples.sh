#!/usr/bin/env bash
# Runs every runnable example of one guide and compares its result.
#
# A runnable example is a fenced block tagged "schema", optionally followed
# by a block tagged "input", and then a block tagged "output". The schema
# block is a schema file; the input block is converted with it (given as
# standard input) and the output block is the result, exactly. Without an
# input block, the schema file is run alone: the text behind its end marker
# is the source. The line end before a closing fence is not part of the
# text. "input name=NAME" names the unit (so that "bot" sees an extension);
# "output status=N" expects that exit status instead of 0, and "output crlf"
# reads each line end of the block as a carriage return and a line feed.
# A schema block followed by a block tagged "check" instead holds what
# "tralvex --check schema.txt" prints for it ("check status=N": its exit
# status). Every schema of a runnable example must pass the check silently.
# Usage: run_doc_examples.sh TRALVEX GUIDE WORK_FOLDER
set -euo pipefail
tralvex=$1 guide=$2 work=$3

rm -rf "$work"
mkdir -p "$work"

# Split the guide into files per example N: N.schema, N.input, N.expected
# and N.args, which holds, one to a line, the line of the output block, the
# unit name, the exit status, whether input was given and the kind of the
# example (run or check).
awk -v work="$work" '
  function body(file, eol,    i) {
    printf "" > file
    for (i = 1; i <= n; i++) printf "%s%s", (i > 1 ? eol : ""), lines[i] > file
    close(file)
  }
  function flag(info, word,    i, parts, count) {
    count = split(info, parts, /[ \t]+/)
    for (i = 2; i <= count; i++) if (parts[i] == word) return 1
    return 0
  }
  function option(info, key,    i, parts, count) {
    count = split(info, parts, /[ \t]+/)
    for (i = 2; i <= count; i++) if (index(parts[i], key "=") == 1) return substr(parts[i], length(key) + 2)
    return ""
  }
  !inside && /^```(schema|input|output|check)([ \t]|$)/ {
    inside = 1; n = 0; info = substr($0, 4); split(info, word, /[ \t]+/); kind = word[1]; next
  }
  inside && /^```[ \t]*$/ {
    inside = 0
    if (kind == "schema") {
      count++; example = work "/" count
      body(example ".schema", "\n"); have_schema = 1; have_input = 0; name = ""
    } else if (kind == "input") {
      if (!have_schema) { print "input block without a schema at line " NR > "/dev/stderr"; exit 1 }
      body(example ".input", "\n"); have_input = 1; name = option(info, "name")
    } else {
      if (!have_schema) { print "output block without a schema at line " NR > "/dev/stderr"; exit 1 }
      body(example ".expected", flag(info, "crlf") ? "\r\n" : "\n")
      if (kind == "check") { printf "\n" >> (example ".expected"); close(example ".expected") }
      status = option(info, "status"); if (status == "") status = 0
      printf "%d\n%s\n%s\n%d\n%s\n", NR, name, status, have_input, (kind == "check" ? "check" : "run") > (example ".args")
      close(example ".args")
      have_schema = 0
    }
    next
  }
  inside { lines[++n] = $0 }
' "$guide"

# The examples are independent: run them all at once, then check each.
run() {
  local example=$1 line name expected_status has_input kind status=0
  { read -r line; read -r name; read -r expected_status; read -r has_input; read -r kind; } < "$example.args"
  mkdir -p "$example.d"
  cp "$example.schema" "$example.d/schema.txt"
  if [ "$kind" = check ]; then
    (cd "$example.d" && "$tralvex" --check schema.txt 2> "../$(basename "$example").actual" > /dev/null) || status=$?
    echo "$status" > "$example.status"
    return
  fi
  (cd "$example.d" && "$tralvex" --check schema.txt > "../$(basename "$example").check" 2>&1) || true
  local args=(-q --no-save)
  [ -n "$name" ] && args+=(--name "$name")
  if [ "$has_input" = 1 ]; then
    "$tralvex" "${args[@]}" "$example.schema" - < "$example.input" > "$example.actual" || status=$?
  else
    "$tralvex" "${args[@]}" --result - "$example.schema" > "$example.actual" || status=$?
  fi
  echo "$status" > "$example.status"
}
shopt -s nullglob
for args in "$work"/*.args; do
  run "${args%.args}" &
done
wait

total=0 failed=0
for args in "$work"/*.args; do
  example=${args%.args}
  { read -r line; read -r name; read -r expected_status; read -r has_input; read -r kind; } < "$args"
  total=$((total + 1))
  status=$(< "$example.status")
  if [ "$status" != "$expected_status" ]; then
    echo "FAIL: the example ending at line $line exited with status $status, not $expected_status" >&2
    failed=$((failed + 1))
  elif [ -s "$example.check" ]; then
    echo "FAIL: the schema of the example ending at line $line gives diagnostics:" >&2
    cat "$example.check" >&2
    failed=$((failed + 1))
  elif ! cmp -s "$example.expected" "$example.actual"; then
    echo "FAIL: the example ending at line $line gave another result:" >&2
    diff "$example.expected" "$example.actual" >&2 || true
    failed=$((failed + 1))
  fi
done
if [ "$total" = 0 ]; then
  echo "FAIL: $guide holds no runnable example" >&2
  exit 1
fi
echo "$(basename "$guide"): $((total - failed)) of $total examples give their documented result"
[ "$failed" = 0 ]
