#!/usr/bin/env bash
# Failures in two files of a tree converted with --jobs 3: exit status 1 as
# with one job, every other file's result written as with one job, the
# console the same, and standard error names the first failed file in walk
# order, counts the others and ends with one job's summary line.
# Usage: failure.sh TRALVEX WORK_BASE
. "$(dirname "$0")/lib.sh"
tralvex=$(realpath "$1")
fresh_work "$2"

mkdir -p tree/a tree/b tree/c
for f in a/one b/two b/zz c/three c/four; do printf '%s words\nand more\n' "$f" > "tree/$f.txt"; done
printf 'this boom fails\n' > tree/b/bad.txt
printf 'boom again\n' > tree/c/worse.txt
# A division by zero is a failure that ends the text (2048).
printf 'Failure case.\n\\\\\n-  "boom".w  "1".=n  ../n.0\n   .w  .&\n   .eot  .end\n' > schema.sch

one=0
"$tralvex" --console c1.txt schema.sch tree 2> err1.txt || one=$?
[ "$one" = 1 ] || fail "one job exited with $one, not 1"
mv RESULT_FILES one
jobs=0
"$tralvex" --jobs 3 --console c3.txt schema.sch tree 2> err3.txt || jobs=$?
[ "$jobs" = 1 ] || fail "--jobs 3 exited with $jobs, not 1"
same_tree one RESULT_FILES "failure"
[ -f RESULT_FILES/tree/c/three.txt ] && [ -f RESULT_FILES/tree/b/zz.txt ] || fail "results after the failure are missing"
[ "$(cat RESULT_FILES/tree/b/bad.txt)" = "this" ] || fail "the failed file's partial result differs"
# Standard error holds the reports, as with one job, then the line that
# names the first failed file, and ends with one job's summary line of the
# first failure.
[ "$(tail -n 2 err3.txt | head -n 1)" = "tralvex: a failure report ended the conversion of tree/b/bad.txt and of 1 other file(s)" ] ||
  { cat err3.txt >&2; fail "standard error does not name the first failed file"; }
[ "$(tail -n 1 err3.txt)" = "$(tail -n 1 err1.txt)" ] ||
  { tail -n 1 err1.txt >&2; cat err3.txt >&2; fail "standard error does not end with one job's summary line"; }
[ "$(grep -c "E x c e p t i o n" err3.txt)" = "$(grep -c "E x c e p t i o n" err1.txt)" ] ||
  fail "standard error does not hold the reports that one job gives"
diff <(console_body c1.txt) <(console_body c3.txt) >&2 || fail "the console differs from one job's"
grep -q "E x c e p t i o n" c3.txt || fail "the console holds no exception report"

# A failure that stops all processing (a type mismatch) ends the walk with one
# job; with --jobs it ends only its own file. Every result that one job
# writes is written the same, and the status stays 1.
printf 'Failure case.\n\\\\\n-  "boom".w  "abc".=pos\n   .w  .&\n   .eot  .end\n' > schema.sch
rm -rf one RESULT_FILES
"$tralvex" -q schema.sch tree && fail "one job: a stop of all processing gave status 0"
mv RESULT_FILES one
jobs=0
"$tralvex" -q --jobs 3 schema.sch tree 2> err3.txt || jobs=$?
[ "$jobs" = 1 ] || fail "--jobs 3 after a stop exited with $jobs, not 1"
(cd one && find . -type f) | while read -r f; do
  cmp -s "one/$f" "RESULT_FILES/$f" || fail "--jobs 3 after a stop: $f differs from one job's"
done
[ -f RESULT_FILES/tree/c/three.txt ] || fail "--jobs 3: a stop in one file ended other files"
echo "a failure in two files of three workers: status 1, the other results written, the file named"
