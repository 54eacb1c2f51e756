#!/usr/bin/env bash
# The recipe of docs/tralvex.md for sharding a tree over machines with GNU
# parallel (--sshlogin, --transfer, --return), run on this one machine: the
# two "hosts" are reached through a stand-in for ssh that runs every command
# here, in a home folder of the test's own. The paths go NUL-ended from find
# to parallel to the runner, so a file name holding a line feed is converted
# too. The merged RESULT_FILES tree must equal a one-job run.
# Usage: gnu_parallel.sh GEN TRALVEX SCHEMA WORK_BASE
. "$(dirname "$0")/lib.sh"
gen=$(realpath "$1") tralvex=$(realpath "$2") schema=$(realpath "$3")
fresh_work "$4"
command -v parallel >/dev/null || fail "GNU parallel is missing (make deps installs it)"
command -v rsync >/dev/null || fail "rsync is missing (make deps installs it)"

mkdir -p home bin
ln -s "$tralvex" bin/tralvex
cat > bin/ssh <<'SSH'
#!/usr/bin/env bash
# Every host is this machine, reached in $HOME.
while [ $# -gt 0 ] && [ "${1#-}" != "$1" ]; do
  case $1 in -l|-p|-o|-i|-F) shift ;; esac
  shift
done
shift
[ "${1:-}" = "--" ] && shift
cd "$HOME" && exec bash -c "$*"
SSH
chmod +x bin/ssh
# GNU parallel runs remote commands through $SHELL, which a CI runner may leave unset.
export HOME=$work/home PATH=$work/bin:$PATH SHELL=$(command -v bash)

"$gen" tree 40 800 tables all.txt
printf 'a,b\n"c, d",e\n' > "tables/$(printf 'odd\nname').csv"
cp "$schema" csv.sch
tralvex -q csv.sch tables
mv RESULT_FILES one

# The recipe: five shards of 10 files over two hosts.
find tables -type f -print0 | parallel --will-cite -0 -n 10 --ssh "$work/bin/ssh" --sshlogin 1/hostA,1/hostB \
  --workdir ... --transferfile csv.sch --transferfile {} --return RESULT_FILES --cleanup \
  'printf "%s\0" {} | sed -z "s|^tables/||" | tralvex -q -0 --files-from - csv.sch tables' ||
  fail "parallel exited with $?"

same_tree one RESULT_FILES "GNU parallel shards"
[ -f "RESULT_FILES/tables/$(printf 'odd\nname').htm" ] || fail "the file whose name holds a line feed was not converted"
[ -z "$(find home/.parallel/tmp -path '*tables*' 2>/dev/null)" ] || fail "--cleanup left shards behind"
echo "GNU parallel: five shards over two hosts merge into the one-job tree"
