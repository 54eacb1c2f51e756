#!/usr/bin/env bash
# What --jobs refuses and what it warns about, one schema line per case. A
# refusal is one line on standard error and status 2 before any file is
# converted; a warning is one line, and the files are converted.
# Usage: rules.sh TRALVEX WORK_BASE
. "$(dirname "$0")/lib.sh"
tralvex=$(realpath "$1")
fresh_work "$2"

mkdir -p tree/sub
printf 'one two\n' > tree/a.txt
printf 'three\n' > tree/sub/b.txt

# name # schema line # status # what standard error says (empty: nothing)
cases=(
  "bof#-  .bof  :\"x\"#2#the event bof"
  "eof#-  .eof  :\"x\"#2#the event eof"
  "bop#-  .bop  \"\".=count#2#the event bop"
  "eop#-  .eop  :\"x\"#2#the event eop"
  "restart#-  \"two\".w  ..restart_project#2#restart_project"
  "stop action#-  \"two\".w  .stop#2#relies on stop"
  "stop command#-  \"two\".w  ..stop#2#relies on stop"
  "disk variable#-  \"two\".w  ..OPEN\$dv.\"x.txt\"#2#disk variables (OPEN\$)"
  "put to disk#-  \"two\".w  ..PUT\$dv.\"x\"#2#disk variables (PUT\$)"
  "open to read#-  \"two\".w  ..ROPEN\$dv.\"x.txt\"#2#disk variables (ROPEN)"
  "open to write#-  \"two\".w  ..WOPEN\$dv.\"x.txt\"#2#disk variables (WOPEN)"
  "disk length#-  \"two\".w  ..OLEN\$dv,n.#2#disk variables (OLEN\$)"
  "close#-  \"two\".w  ..CLOSE\$dv.#2#disk variables (CLOSE)"
  "stop browsing#-  \"two\".w  \"T\".=p_stop_browsing_project_tree#2#a write of p_stop_browsing_project_tree"
  "processed files#-  \"two\".w  :\"\$p_processed_files \"#2#a read of p_processed_files"
  "carried variable#-  .w  :\"\$last \"  .=last  .&#0#these variables may carry a value from one file into the next with one job: last"
  "carried by operation#-  .w  ..+count.1  :\"\$count \"#0#with one job: count"
  "assigned, then read#-  .w  \"1\".=n  ..+n.1  :\"\$n \"#0#"
  "reset at bot#-  .bot  \"\".=last\n-  .w  :\"\$last \"  .=last  .&#0#"
  "cleared at eot#|=p_clear_variables_at_eot.\"T\"\n-  .w  :\"\$last \"  .=last  .&#0#"
  "saved by name#-  .eot  ..SAVE\$out.\"copy.txt\"  .end#0#SAVE writes for two source files"
  "folder by name#-  .eot  ..MKDI.\"made\"  .end#0#MKDI writes for two source files"
  "independent#-  .w  :\"<\$token >\"#0#"
)

for entry in "${cases[@]}"; do
  IFS='#' read -r name line status says <<< "$entry"
  printf 'Rules case.\n\\\\\n|native_separators.false\n%b\n-  .w  .&\n   .s  .&\n   .eot  .end\n' "$line" > schema.sch
  rm -rf RESULT_FILES
  got=0
  "$tralvex" -q --jobs 2 schema.sch tree 2> err.txt || got=$?
  [ "$got" = "$status" ] || { cat err.txt >&2; fail "$name: status $got, not $status"; }
  if [ -z "$says" ]; then
    [ ! -s err.txt ] || { cat err.txt >&2; fail "$name: unexpected standard error"; }
  else
    one_line err.txt "$name"
    grep -qF -- "$says" err.txt || { cat err.txt >&2; fail "$name: standard error does not say: $says"; }
  fi
  if [ "$status" = 2 ]; then
    grep -q "convert it with one job" err.txt || fail "$name: the refusal does not say what to do"
    [ ! -e RESULT_FILES ] || fail "$name: refused, yet results were written"
  else
    [ -f RESULT_FILES/tree/sub/b.txt ] || fail "$name: the files were not converted"
  fi
  if [ "$name" = "carried variable" ]; then
    # One job carries a.txt's word into sub/b.txt; with --jobs every file
    # starts from the compiled schema's state.
    [ "$(cat RESULT_FILES/tree/sub/b.txt)" = "three" ] || fail "carried variable: sub/b.txt did not start afresh"
    "$tralvex" -q schema.sch tree
    [ "$(cat RESULT_FILES/tree/sub/b.txt)" = "$(printf 'one two\nthree')" ] || fail "carried variable: one job did not carry the word"
  fi
done
echo "${#cases[@]} cases: refusals and warnings as expected"
