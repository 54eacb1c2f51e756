#!/usr/bin/env bash
# The benchmark suite: measures tralvex and peer tools doing the same jobs on
# the same generated inputs, checks that their outputs agree, and prints one
# table. Usage: bash bench/run.sh [BUILD_DIR]   (default: build)
#
# Sizes can be lowered for a quick look (the defaults are the reference run):
#   BENCH_B1_BYTES=50000000 BENCH_B2_BYTES=20000000 BENCH_B3_FILES=10000
#   BENCH_REPEAT=3 (best of N runs) BENCH_B6_FILES=10000 BENCH_B6_REPEAT=5
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
BUILD=$(cd "${1:-build}" && pwd)
BIN=$BUILD/bin
OUT=$ROOT/bench/out
TRALVEX=$BIN/tralvex
GEN=$BIN/tralvex_bench_gen
TIMER=$BIN/tralvex_bench_time
SCHEMAS=$ROOT/bench/schemas
PEERS=$ROOT/bench/peers

B1_BYTES=${BENCH_B1_BYTES:-50000000}
B2_BYTES=${BENCH_B2_BYTES:-20000000}
B3_FILES=${BENCH_B3_FILES:-10000}
B3_FILE_BYTES=1000
REPEAT=${BENCH_REPEAT:-3}

# Peers run in the C locale: bytes are characters, as they are for tralvex.
export LC_ALL=C

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
die() {
  echo "bench: $*" >&2
  exit 1
}

for tool in gawk perl sed flex cc cmp; do
  command -v "$tool" >/dev/null || die "$tool is missing (make deps installs it)"
done
for exe in "$TRALVEX" "$GEN" "$TIMER"; do
  [ -x "$exe" ] || die "$exe is missing (build the tree first: make build)"
done
mkdir -p "$OUT"

# measure NAME IN OUT CMD... : runs CMD REPEAT times with stdin IN and stdout
# OUT; sets best_s (fastest wall time) and peak_kib (largest peak), and
# fails the suite when the command exits non-zero.
measure() {
  local name=$1 in=$2 out=$3
  shift 3
  best_s=""
  peak_kib=0
  local i s kib code
  for ((i = 0; i < REPEAT; i++)); do
    read -r s kib code < <("$TIMER" "$in" "$out" -- "$@") || die "the timer gave no figures for $name"
    if [ "$code" != 0 ]; then
      fail "$name exited with status $code"
    fi
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
    if [ "$kib" -gt "$peak_kib" ]; then peak_kib=$kib; fi
  done
}

# same REF FILE NAME : fails the suite unless FILE is byte-identical to REF.
same() {
  if ! cmp -s "$1" "$2"; then
    fail "$3 output differs from the reference: $(cmp "$1" "$2" 2>&1 | head -1)"
  fi
}

mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1e6 }'; }

# row NAME BYTES SECONDS PEAK_KIB TRALVEX_MBS : one table row.
row() {
  local rate ratio
  rate=$(awk -v b="$2" -v s="$3" 'BEGIN { printf "%.1f", b / 1e6 / s }')
  if [[ $1 == tralvex* ]]; then ratio="-"; else
    ratio=$(awk -v t="$5" -v r="$rate" 'BEGIN { printf "%.2fx", t / r }')
  fi
  printf "  %-22s %9s %9.3f %10.1f %14s\n" "$1" "$rate" "$3" "$(awk -v k="$4" 'BEGIN { print k / 1024 }')" "$ratio"
}
header() {
  echo
  echo "$1"
  printf "  %-22s %9s %9s %10s %14s\n" tool "MB/s" "time s" "peak MiB" "tralvex/peer"
}
rate_of() { awk -v b="$1" -v s="$2" 'BEGIN { printf "%.3f", b / 1e6 / s }'; }

echo "Tralvex benchmark suite ($(date -u +%Y-%m-%d))"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "engine:  $("$TRALVEX" --version 2>/dev/null | head -1 || echo unknown), build $(basename "$BUILD"); best of $REPEAT runs"

# ---------------------------------------------------------------- B1
B1_IN=$OUT/b1_prose.txt
"$GEN" prose "$B1_BYTES" "$B1_IN"
b1_size=$(stat -c %s "$B1_IN")
flex -CF -o "$OUT/b1_keywords.c" "$PEERS/b1_keywords.l"
cc -O2 -o "$OUT/b1_flex" "$OUT/b1_keywords.c"

declare -A b1_s b1_kib
measure tralvex "$B1_IN" "$OUT/b1.tralvex.out" "$TRALVEX" -q --no-save "$SCHEMAS/b1_keywords.sch" -
b1_s[tralvex]=$best_s b1_kib[tralvex]=$peak_kib
measure gawk "$B1_IN" "$OUT/b1.gawk.out" gawk -f "$PEERS/b1_keywords.awk"
b1_s[gawk]=$best_s b1_kib[gawk]=$peak_kib
measure perl "$B1_IN" "$OUT/b1.perl.out" perl "$PEERS/b1_keywords.pl"
b1_s[perl]=$best_s b1_kib[perl]=$peak_kib
measure sed "$B1_IN" "$OUT/b1.sed.out" sed -f "$PEERS/b1_keywords.sed"
b1_s[sed]=$best_s b1_kib[sed]=$peak_kib
measure flex "$B1_IN" "$OUT/b1.flex.out" "$OUT/b1_flex"
b1_s[flex]=$best_s b1_kib[flex]=$peak_kib
for peer in tralvex perl sed flex; do same "$OUT/b1.gawk.out" "$OUT/b1.$peer.out" "B1 $peer"; done

header "B1 token rewrite: $(mb "$b1_size") MB of prose, 20 keywords -> <b>KEYWORD</b>"
t_rate=$(rate_of "$b1_size" "${b1_s[tralvex]}")
for tool in tralvex gawk perl sed flex; do
  row "$tool" "$b1_size" "${b1_s[$tool]}" "${b1_kib[$tool]}" "$t_rate"
done
awk -v t="$t_rate" -v g="$(rate_of "$b1_size" "${b1_s[gawk]}")" -v p="$(rate_of "$b1_size" "${b1_s[perl]}")" \
  -v s="$(rate_of "$b1_size" "${b1_s[sed]}")" -v f="$(rate_of "$b1_size" "${b1_s[flex]}")" \
  -v kib="${b1_kib[tralvex]}" -v bytes="$b1_size" 'BEGIN {
    limit = (2 * bytes + 32 * 1048576) / 1024
    printf "  targets: >= gawk, perl, sed: %s; >= half of flex: %s; peak <= 2x input + 32 MiB (%.0f MiB): %s\n",
      (t >= g && t >= p && t >= s) ? "met" : "missed", (t >= f / 2) ? "met" : "missed",
      limit / 1024, (kib <= limit) ? "met" : "missed"
  }'

# ---------------------------------------------------------------- B2
B2_IN=$OUT/b2_markup.txt
"$GEN" markup "$B2_BYTES" "$B2_IN"
b2_size=$(stat -c %s "$B2_IN")
example_schema=$(find "$ROOT/examples/markup" -maxdepth 1 -name '*.sch' 2>/dev/null | sort | head -1 || true)
declare -A b2_s b2_kib
# The bundled markup example is the conversion users run, so it leads the
# table; its rules go beyond what the peers implement, so its output is only
# timed. The bench schema does exactly the peers' job and is compared.
if [ -n "$example_schema" ]; then
  measure "tralvex example" "$B2_IN" "$OUT/b2.example.out" "$TRALVEX" -q --no-save "$example_schema" -
  b2_s[example]=$best_s b2_kib[example]=$peak_kib
fi
measure tralvex "$B2_IN" "$OUT/b2.tralvex.out" "$TRALVEX" -q --no-save "$SCHEMAS/b2_markup.sch" -
b2_s[tralvex]=$best_s b2_kib[tralvex]=$peak_kib
measure perl "$B2_IN" "$OUT/b2.perl.out" perl "$PEERS/b2_markup.pl"
b2_s[perl]=$best_s b2_kib[perl]=$peak_kib
measure gawk "$B2_IN" "$OUT/b2.gawk.out" gawk -f "$PEERS/b2_markup.awk"
b2_s[gawk]=$best_s b2_kib[gawk]=$peak_kib
same "$OUT/b2.perl.out" "$OUT/b2.gawk.out" "B2 gawk"
same "$OUT/b2.perl.out" "$OUT/b2.tralvex.out" "B2 tralvex"

header "B2 markup to HTML: $(mb "$b2_size") MB of headings, paragraphs and emphasis"
t_rate=$(rate_of "$b2_size" "${b2_s[tralvex]}")
if [ -n "$example_schema" ]; then
  row "tralvex example" "$b2_size" "${b2_s[example]}" "${b2_kib[example]}" "$t_rate"
fi
for tool in tralvex perl gawk; do
  row "$tool" "$b2_size" "${b2_s[$tool]}" "${b2_kib[$tool]}" "$t_rate"
done
if [ -n "$example_schema" ]; then
  echo "  tralvex example: examples/markup/$(basename "$example_schema"), richer rules, output not compared"
fi
echo "  tralvex: bench/schemas/b2_markup.sch, output identical to the peers'; ratios refer to it"

# ---------------------------------------------------------------- B3
B3_TREE=$OUT/b3_tree
B3_ONE=$OUT/b3_one.txt
"$GEN" tree "$B3_FILES" "$B3_FILE_BYTES" "$B3_TREE" "$B3_ONE"
b3_size=$(stat -c %s "$B3_ONE")
rm -rf "$OUT/RESULT_FILES"
measure "tralvex tree" - /dev/null "$TRALVEX" -q "$SCHEMAS/b1_keywords.sch" "$B3_TREE"
b3_tree_s=$best_s b3_tree_kib=$peak_kib
measure "tralvex one text" - /dev/null "$TRALVEX" -q "$SCHEMAS/b1_keywords.sch" "$B3_ONE"
b3_one_s=$best_s
# The tree's results, read in the tree's order, are the one text's result,
# and that is what gawk makes of it.
gawk -f "$PEERS/b1_keywords.awk" < "$B3_ONE" > "$OUT/b3.gawk.out"
same "$OUT/b3.gawk.out" "$OUT/RESULT_FILES/b3_one.txt" "B3 one text"
result_files=$(find "$OUT/RESULT_FILES/b3_tree" -type f 2>/dev/null | wc -l)
[ "$result_files" = "$B3_FILES" ] || fail "B3 tree wrote $result_files result files, not $B3_FILES"
find "$OUT/RESULT_FILES/b3_tree" -type f 2>/dev/null | sort | xargs -r cat > "$OUT/b3.tree.out"
same "$OUT/b3.gawk.out" "$OUT/b3.tree.out" "B3 tree"

echo
echo "B3 folder tree: $B3_FILES files of about $B3_FILE_BYTES bytes ($(mb "$b3_size") MB) into RESULT_FILES"
awk -v t="$b3_tree_s" -v o="$b3_one_s" -v n="$B3_FILES" -v kib="$b3_tree_kib" 'BEGIN {
  printf "  tree %.3f s, same bytes as one file %.3f s, peak %.1f MiB\n", t, o, kib / 1024
  per = (t - o) / n * 1e6
  printf "  per-file overhead: %.1f us%s\n", per, per < 0 ? " (below what this run can resolve)" : ""
}'

# ---------------------------------------------------------------- B4
B4_SCHEMA=$OUT/b4_limits.sch
B4_TRIVIAL=$OUT/b4_trivial.sch
"$GEN" schema "$B4_SCHEMA"
printf 'Start-up reference.\n\\\\\n-  .eot  .end\n' > "$B4_TRIVIAL"
# The listing shows that every clause was compiled (the two built-in
# statements included); it is not part of the timed runs.
compiled=$("$TRALVEX" --no-save --listing --console - "$B4_SCHEMA" | grep -c '^EVENT-STATEMENT ' || true)
[ "$compiled" = 999 ] || fail "B4 schema compiled to $compiled event statements, not 999"
REPEAT=$((REPEAT * 3))
measure "tralvex compile" - /dev/null "$TRALVEX" -q --no-save "$B4_SCHEMA"
b4_s=$best_s
measure "tralvex start-up" - /dev/null "$TRALVEX" -q --no-save "$B4_TRIVIAL"
b4_start=$best_s
REPEAT=$((REPEAT / 3))
echo
echo "B4 schema compile: 999 event statements, 1,012 states (built-in ones included)"
awk -v c="$b4_s" -v s="$b4_start" 'BEGIN {
  printf "  compile %.1f ms (run %.1f ms less start-up %.1f ms)\n", (c - s) * 1e3, c * 1e3, s * 1e3
}'

# ---------------------------------------------------------------- B5
echo
QELM=$BIN/qelm
if [ -x "$QELM" ]; then
  # Given a schema and a source on its command line, the workbench runs
  # "&Go" once from disk and ends; the offscreen platform needs no display.
  # It shows the source in a text box, so the input is kept moderate.
  B5_IN=$OUT/b5_prose.txt
  "$GEN" prose 5000000 "$B5_IN"
  gawk -f "$PEERS/b1_keywords.awk" < "$B5_IN" > "$OUT/b5.gawk.out"
  # The workbench waits 200 ms before it starts the run and brings up Qt and
  # its window; that fixed cost is measured with an empty source and taken
  # off, so the ratio compares the runs themselves. Best of REPEAT each.
  B5_EMPTY=$OUT/b5_empty.txt
  : > "$B5_EMPTY"
  qelm_best() {  # source -> q_s q_kib q_code (best time)
    local s kib code k
    q_s=""; q_kib=0; q_code=0
    for ((k = 0; k < REPEAT; k++)); do
      rm -rf "$OUT/RESULT_FILES"
      read -r s kib code < <("$TIMER" /dev/null /dev/null -- \
        timeout 300 env QT_QPA_PLATFORM=offscreen "$QELM" "$SCHEMAS/b1_keywords.sch" "$1" 2>"$OUT/b5.qelm.err") || code=none
      [ "$code" = 0 ] || { q_code=$code; return; }
      if [ -z "$q_s" ] || awk -v a="$s" -v b="$q_s" 'BEGIN { exit !(a < b) }'; then q_s=$s; q_kib=$kib; fi
    done
  }
  qelm_best "$B5_EMPTY"
  q_fixed=$q_s
  [ "$q_code" = 0 ] && qelm_best "$B5_IN"
  if [ "$q_code" = 0 ] && [ -f "$OUT/RESULT_FILES/b5_prose.txt" ]; then
    same "$OUT/b5.gawk.out" "$OUT/RESULT_FILES/b5_prose.txt" "B5 qelm"
    measure "tralvex disk" - /dev/null "$TRALVEX" -q "$SCHEMAS/b1_keywords.sch" "$B5_IN"
    echo "B5 workbench vs command line: B1 conversion of $(mb "$(stat -c %s "$B5_IN")") MB from disk"
    awk -v q="$q_s" -v f="$q_fixed" -v t="$best_s" -v kib="$q_kib" 'BEGIN {
      net = q - f
      printf "  qelm %.3f s (peak %.1f MiB), less %.3f s with an empty source (start delay, Qt, window) = %.3f s\n",
        q, kib / 1024, f, net
      if (net > 0) printf "  tralvex %.3f s; workbench run speed %.0f %% of the command line (target 80 %%)\n", t, 100 * t / net
      else printf "  tralvex %.3f s; the workbench run is below what this run can resolve\n", t
    }'
  else
    echo "B5: not measured (qelm exited with status $q_code or wrote no result; see $OUT/b5.qelm.err)"
  fi
else
  echo "B5: not measured"
fi

# ---------------------------------------------------------------- B5 echo
# The same 5 MB conversion with the result echoed to the console, which the
# workbench must take as fast as the runner writes it: net workbench time
# within 1.5x of the runner (console to /dev/null), and no gap between the
# window's timer ticks over 250 ms (the program reports its longest gap).
if [ -x "$QELM" ] && [ -n "${B5_IN:-}" ] && [ -n "${q_fixed:-}" ]; then
  B5_ECHO=$OUT/b5_echo.sch
  sed 's/output_text_to_console\.false/output_text_to_console.true/' "$SCHEMAS/b1_keywords.sch" > "$B5_ECHO"
  e_s="" e_gap=0 e_code=0
  for ((k = 0; k < REPEAT; k++)); do
    rm -rf "$OUT/RESULT_FILES"
    read -r s kib code < <("$TIMER" /dev/null /dev/null -- env QT_QPA_PLATFORM=offscreen \
      QELM_TICK_GAP_FILE="$OUT/b5_echo.gap" timeout 300 "$QELM" "$B5_ECHO" "$B5_IN" 2>"$OUT/b5_echo.err") || code=none
    [ "$code" = 0 ] || { e_code=$code; break; }
    gap=$(cat "$OUT/b5_echo.gap")
    [ "$gap" -gt "$e_gap" ] && e_gap=$gap
    if [ -z "$e_s" ] || awk -v a="$s" -v b="$e_s" 'BEGIN { exit !(a < b) }'; then e_s=$s; fi
  done
  if [ "$e_code" = 0 ]; then
    same "$OUT/b5.gawk.out" "$OUT/RESULT_FILES/b5_prose.txt" "B5 echo qelm"
    measure "tralvex echo" - /dev/null "$TRALVEX" --console /dev/null "$B5_ECHO" "$B5_IN"
    echo "B5 with the console echo on: $(mb "$(stat -c %s "$B5_IN")") MB from disk"
    awk -v q="$e_s" -v f="$q_fixed" -v t="$best_s" -v gap="$e_gap" 'BEGIN {
      net = q - f
      printf "  qelm %.3f s less %.3f s start-up = %.3f s; tralvex %.3f s; ratio %.2fx (target <= 1.5x: %s)\n",
        q, f, net, t, net / t, (net <= 1.5 * t) ? "met" : "missed"
      printf "  longest gap between timer ticks: %d ms (target <= 250 ms: %s)\n", gap, (gap <= 250) ? "met" : "missed"
    }'
  else
    echo "B5 echo: not measured (qelm exited with status $e_code; see $OUT/b5_echo.err)"
  fi
fi

# ---------------------------------------------------------------- B6
# The B3 tree scaled up, converted by 1, 2, 4 and 8 workers (as many as the
# machine has cores); every run must write the tree that one job writes.
# The worker counts take turns within each of the REPEAT rounds, so that a
# change in the machine's other load touches them alike, and every run
# starts after the previous run's results are on disk (sync) and writes a
# fresh tree. One job's time spreads widely from run to run on a shared
# virtual machine (1.4-2.3 s for the same tree), so B6 takes more rounds
# than the other jobs; a round is a few seconds.
B6_FILES=${BENCH_B6_FILES:-10000}
B6_REPEAT=${BENCH_B6_REPEAT:-5}
B6_FILE_BYTES=10000
B6=$OUT/b6
rm -rf "$B6"
mkdir -p "$B6"
"$GEN" tree "$B6_FILES" "$B6_FILE_BYTES" "$B6/tree" "$B6/one.txt"
b6_size=$(stat -c %s "$B6/one.txt")
cores=$(nproc)
declare -A b6_s b6_kib
b6_jobs=()
for jobs in 1 2 4 8; do
  [ "$jobs" -le "$cores" ] && b6_jobs+=("$jobs")
done
b6_same=yes
b6_load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((round = 0; round < B6_REPEAT; round++)); do
  for jobs in "${b6_jobs[@]}"; do
    rm -rf "$B6/RESULT_FILES"
    sync
    read -r s kib code < <("$TIMER" - /dev/null -- "$TRALVEX" -q --jobs "$jobs" "$SCHEMAS/b1_keywords.sch" "$B6/tree") ||
      die "the timer gave no figures for B6 --jobs $jobs"
    [ "$code" = 0 ] || fail "B6 --jobs $jobs exited with status $code"
    if [ -z "${b6_s[$jobs]:-}" ] || awk -v a="$s" -v b="${b6_s[$jobs]}" 'BEGIN { exit !(a < b) }'; then b6_s[$jobs]=$s; fi
    if [ "$kib" -gt "${b6_kib[$jobs]:-0}" ]; then b6_kib[$jobs]=$kib; fi
    if [ "$round" = 0 ] && [ "$jobs" = 1 ]; then
      mv "$B6/RESULT_FILES" "$B6/one_job"
    elif ! diff -rq "$B6/one_job" "$B6/RESULT_FILES" >/dev/null; then
      fail "B6 --jobs $jobs wrote another tree than one job"
      b6_same=no
    fi
  done
done
echo
echo "B6 workers: $B6_FILES files of about $B6_FILE_BYTES bytes ($(mb "$b6_size") MB), B1 schema, $cores cores"
echo "  load average before: $b6_load_before, after: $(cut -d' ' -f1-3 /proc/loadavg); best of $B6_REPEAT rounds"
printf "  %-8s %9s %9s %9s %10s %9s\n" jobs "files/s" "MB/s" "time s" "peak MiB" speed-up
for jobs in "${b6_jobs[@]}"; do
  awk -v j="$jobs" -v n="$B6_FILES" -v b="$b6_size" -v s="${b6_s[$jobs]}" -v one="${b6_s[1]}" -v kib="${b6_kib[$jobs]}" \
    'BEGIN { printf "  %-8s %9.0f %9.1f %9.3f %10.1f %8.2fx\n", j, n / s, b / 1e6 / s, s, kib / 1024, one / s }'
done
if [ -n "${b6_s[4]:-}" ]; then
  awk -v one="${b6_s[1]}" -v four="${b6_s[4]}" -v k1="${b6_kib[1]}" -v k4="${b6_kib[4]}" 'BEGIN {
    printf "  targets: --jobs 4 >= 3.2x one job: %s (%.2fx); peak growth per extra worker %.1f MiB <= one job peak %.1f MiB: %s\n",
      (one / four >= 3.2) ? "met" : "missed", one / four, (k4 - k1) / 3 / 1024, k1 / 1024, ((k4 - k1) / 3 <= k1) ? "met" : "missed"
  }'
else
  echo "  targets: not measured (fewer than 4 cores)"
fi
[ "$b6_same" = yes ] && echo "  every run wrote the same tree as one job"

echo
if [ "$failures" -gt 0 ]; then
  echo "bench: $failures check(s) failed" >&2
  exit 1
fi
echo "all outputs agree"
