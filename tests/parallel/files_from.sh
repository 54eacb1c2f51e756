#!/usr/bin/env bash
# --files-from: a shard of a folder, listed on standard input or in a file,
# lands in the same mirrored RESULT_FILES layout as a run over the whole
# folder, and nothing else is converted; bad lists are refused before any
# run with one line and status 2.
# Usage: files_from.sh TRALVEX SCHEMA WORK_BASE
. "$(dirname "$0")/lib.sh"
tralvex=$(realpath "$1") schema=$(realpath "$2")
fresh_work "$3"

mkdir -p tree/a tree/b/c
for f in top a/x a/y b/c/z; do printf 'if %s then\nand or\n' "$f" > "tree/$f.txt"; done
"$tralvex" -q "$schema" tree
mv RESULT_FILES whole

# Standard input, with "./", a carriage return and an empty line.
printf './a/x.txt\r\nb/c/z.txt\n\n' | "$tralvex" -q --files-from - "$schema" tree || fail "--files-from - exited with $?"
[ "$(cd RESULT_FILES && find . -type f | sort | tr '\n' ' ')" = "./tree/a/x.txt ./tree/b/c/z.txt " ] ||
  fail "--files-from - converted other files: $(cd RESULT_FILES && find . -type f)"
for f in a/x b/c/z; do cmp "whole/tree/$f.txt" "RESULT_FILES/tree/$f.txt" || fail "$f differs from the whole run"; done

# A list file, with workers.
rm -rf RESULT_FILES
printf 'top.txt\na/y.txt\n' > list.txt
"$tralvex" -q --jobs 2 --files-from list.txt "$schema" tree || fail "--files-from FILE exited with $?"
for f in top a/y; do cmp "whole/tree/$f.txt" "RESULT_FILES/tree/$f.txt" || fail "$f differs from the whole run"; done
[ ! -e RESULT_FILES/tree/a/x.txt ] || fail "a file outside the list was converted"

# Refusals: one line, status 2, no results.
refused() {  # WHAT LIST [ARGS...]
  local what=$1 list=$2 status=0
  shift 2
  rm -rf RESULT_FILES
  printf '%b' "$list" | "$tralvex" -q --files-from - "$@" 2> err.txt || status=$?
  [ "$status" = 2 ] || fail "$what: status $status, not 2"
  one_line err.txt "$what"
  [ ! -e RESULT_FILES ] || fail "$what: results were written"
}
refused "a path leaving the folder" '../whole/tree/top.txt\n' "$schema" tree
refused "an absolute path" "$PWD/tree/top.txt\n" "$schema" tree
refused "a missing file" 'a/none.txt\n' "$schema" tree
refused "a folder in the list" 'a\n' "$schema" tree
refused "a SOURCE file" 'top.txt\n' "$schema" tree/top.txt
refused "a line holding a NUL byte" 'top.txt\0a/x.txt\n' "$schema" tree
refused "a NUL-ended list without -0" 'top.txt\0a/x.txt\0' "$schema" tree
refused "-0 without --files-from" 'top.txt\n' -0 "$schema" tree
# A huge line is named cut short.
refused "a huge line" "$(head -c 1000000 /dev/zero | tr '\0' x)\n" "$schema" tree
[ "$(wc -c < err.txt)" -lt 1000 ] || fail "a huge line is echoed whole: $(wc -c < err.txt) bytes"

# -0: paths ended by NUL bytes, as find -print0 writes them, also a name
# holding a line feed.
rm -rf RESULT_FILES
printf 'odd\nname' > tree/a/"$(printf 'odd\nname')".txt
(cd tree && find . -name '*.txt' -path './a/*' -print0) | "$tralvex" -q -0 --files-from - "$schema" tree ||
  fail "-0 --files-from - exited with $?"
[ "$(find RESULT_FILES/tree/a -type f -printf x)" = xxx ] || fail "-0: not every listed file converted: $(ls RESULT_FILES/tree/a)"
[ -f RESULT_FILES/tree/a/"$(printf 'odd\nname')".txt ] || fail "-0: the name with a line feed was not converted"
[ ! -e RESULT_FILES/tree/top.txt ] || fail "-0: a file outside the list was converted"
echo "--files-from: shards land in the mirrored layout; bad lists are refused; -0 takes NUL-ended paths"
