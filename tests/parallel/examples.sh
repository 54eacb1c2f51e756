#!/usr/bin/env bash
# Every bundled example converted by one job and with --jobs 3. An example
# whose source is a folder is converted as it is; one whose source is a file
# is converted as a folder holding copies of that file in two subfolders.
# With --jobs the runner either refuses the schema (status 2, one line) or
# writes exactly the tree that one job writes, with the same exit status.
# Usage: examples.sh TRALVEX EXAMPLES_DIR WORK_BASE
. "$(dirname "$0")/lib.sh"
tralvex=$(realpath "$1") examples=$(realpath "$2")
fresh_work "$3"

accepted=() refused=()
for project in "$examples"/*/*.prj; do
  name=$(basename "$(dirname "$project")")
  element() { sed -n "s/^$1 =//p" "$project" | tr -d '\r' | tr '\\' '/'; }
  mkdir "$name"
  cp -R "$(dirname "$project")/." "$name/"
  rm -rf "$name/RESULT_FILES"
  schema=$name/$(element schema) source=$name/$(element source)
  if [ -f "$source" ]; then
    mkdir -p "$name/tree/a" "$name/tree/b"
    cp "$source" "$name/tree/a/"
    cp "$source" "$name/tree/b/copy_$(basename "$source")"
    source=$name/tree
  fi

  one=0
  "$tralvex" -q "$schema" "$source" || one=$?
  mv "$name/RESULT_FILES" "$name/one"
  jobs=0
  "$tralvex" -q --jobs 3 "$schema" "$source" 2> "$name/err.txt" || jobs=$?
  if [ "$jobs" = 2 ]; then
    one_line "$name/err.txt" "$name refused"
    grep -q "convert it with one job" "$name/err.txt" || fail "$name: status 2 without the refusal"
    [ ! -e "$name/RESULT_FILES" ] || fail "$name: refused, yet results were written"
    refused+=("$name")
    continue
  fi
  [ "$jobs" = "$one" ] || fail "$name: --jobs 3 exited with $jobs, one job with $one"
  same_tree "$name/one" "$name/RESULT_FILES" "$name"
  accepted+=("$name")
done
[ ${#accepted[@]} -gt 0 ] || fail "--jobs accepted no example"
echo "same results with --jobs 3: ${accepted[*]}; refused: ${refused[*]:-none}"
