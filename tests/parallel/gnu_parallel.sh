#!/usr/bin/env bash
# The recipe of docs/tralvex.md for sharding a tree over machines with GNU
# parallel (--sshlogin, --transfer, --return), run on this one machine: the
# two "hosts" are reached through a stand-in for ssh that runs every command
# here, in a home folder of the test's own. The merged RESULT_FILES tree must
# equal a one-job run.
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

"$gen" tree 40 800 proj all.txt
cp "$schema" pages.sch
tralvex -q pages.sch proj
mv RESULT_FILES one

# The recipe: four shards of 10 files over two hosts.
find proj -type f | parallel --will-cite -n 10 --ssh "$work/bin/ssh" --sshlogin 1/hostA,1/hostB \
  --workdir ... --transferfile pages.sch --transferfile {} --return RESULT_FILES --cleanup \
  'printf "%s\n" {} | sed "s|^proj/||" | tralvex -q --files-from - pages.sch proj' ||
  fail "parallel exited with $?"

same_tree one RESULT_FILES "GNU parallel shards"
[ -z "$(find home/.parallel/tmp -path '*proj*' 2>/dev/null)" ] || fail "--cleanup left shards behind"
echo "GNU parallel: four shards over two hosts merge into the one-job tree"
