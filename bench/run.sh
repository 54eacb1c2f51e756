#!/usr/bin/env bash
# The benchmark suite: measures tralvex and peer tools doing the same jobs on
# the same generated inputs, checks that their outputs agree, and prints one
# table. Usage: bash bench/run.sh [BUILD_DIR]   (default: build)
#
# Sizes can be lowered for a quick look (the defaults are the reference run):
#   BENCH_B1_BYTES=50000000 BENCH_B2_BYTES=20000000 BENCH_B3_FILES=10000
#   BENCH_REPEAT=3 (best of N runs) BENCH_B6_FILES=10000 BENCH_B6_REPEAT=5
#   BENCH_B7_BYTES=20000000 BENCH_ROUNDS=7 (alternating rounds of B7 and B8)
#   BENCH_B10_BYTES=125000000
# BENCH_JOBS picks jobs, e.g. BENCH_JOBS="B7 B8 B9" (default: all of B1-B10).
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

JOBS=" ${BENCH_JOBS:-B1 B2 B3 B4 B5 B6 B7 B8 B9 B10} "
want() { [[ $JOBS == *" $1 "* ]]; }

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
if want B1; then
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
fi

# ---------------------------------------------------------------- B2
if want B2; then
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
fi

# ---------------------------------------------------------------- B3
if want B3; then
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
fi

# ---------------------------------------------------------------- B4
if want B4; then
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
fi

# ---------------------------------------------------------------- B5
if want B5; then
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
fi

# ---------------------------------------------------------------- B6
if want B6; then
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
fi

# The jobs below take turns: every round runs each command once, in the same
# order, so that a change in the machine's load touches all of them alike;
# a time is the median of its rounds, a ratio the median of the rounds'
# ratios.
ROUNDS=${BENCH_ROUNDS:-7}

# alternate NAME... : runs the commands registered with `command_of` ROUNDS
# times in turns; leaves each one's times (one line per round) in
# $OUT/times.NAME and its largest peak in peak[NAME]. Fails the suite when a
# command exits non-zero.
declare -A cmd_in cmd_out cmd_line peak
command_of() {  # NAME IN OUT CMD...
  local name=$1
  cmd_in[$name]=$2 cmd_out[$name]=$3
  shift 3
  cmd_line[$name]=$(printf '%q ' "$@")
}
alternate() {
  local name round s kib code
  for name in "$@"; do : > "$OUT/times.$name"; peak[$name]=0; done
  for ((round = 0; round < ROUNDS; round++)); do
    for name in "$@"; do
      read -r s kib code < <(eval "\"\$TIMER\" \"\${cmd_in[\$name]}\" \"\${cmd_out[\$name]}\" -- ${cmd_line[$name]}") ||
        die "the timer gave no figures for $name"
      [ "$code" = 0 ] || fail "$name exited with status $code"
      echo "$s" >> "$OUT/times.$name"
      if [ "$kib" -gt "${peak[$name]}" ]; then peak[$name]=$kib; fi
    done
  done
}
median_of() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# ratio A B : median over the rounds of time(B) / time(A) (above 1: A is faster).
ratio() { paste "$OUT/times.$1" "$OUT/times.$2" | awk '{ print $2 / $1 }' > "$OUT/ratio.$1.$2"; median_of "$OUT/ratio.$1.$2"; }

# instructions IN CMD... : callgrind's instruction count of one run of CMD
# with standard input IN (start-up included); its output is dropped.
instructions() {
  local in=$1 log=$OUT/callgrind.log
  shift
  if ! valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$in" >/dev/null 2>"$log"; then
    fail "callgrind of $1 failed (see $log)"
    echo 0
    return
  fi
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log"
}
have_valgrind() { command -v valgrind >/dev/null; }
thousands() { printf "%'d" "$1"; }

# Tokens as the token rewrite schema cuts a text: words of [a-z] and single
# other characters.
tokens_of() { perl -ne '$n += () = /[a-z]+|[^a-z]/g; END { print $n + 0 }' "$1"; }

# ---------------------------------------------------------------- B7
# A schema written the plain way: one literal statement per rewritten word,
# the echo of the result left on. Run with -q (the console dropped), and
# with the console in a file.
B7_BYTES=${BENCH_B7_BYTES:-20000000}
B7_SCHEMA=$SCHEMAS/token_rewrite.sch
B7_IN=$OUT/b7_plain.txt
if want B7 || want B8 || want B9; then
  "$GEN" plain "$B7_BYTES" "$B7_IN"
  b7_size=$(stat -c %s "$B7_IN")
fi
if want B7; then
  flex -CF -o "$OUT/token_rewrite.c" "$PEERS/token_rewrite.l"
  cc -O2 -o "$OUT/token_rewrite_flex" "$OUT/token_rewrite.c"
  command_of tralvex "$B7_IN" "$OUT/b7.tralvex.out" "$TRALVEX" -q --no-save "$B7_SCHEMA" -
  command_of console "$B7_IN" "$OUT/b7.console.out" "$TRALVEX" --console "$OUT/b7.console.txt" --no-save "$B7_SCHEMA" -
  command_of flex "$B7_IN" "$OUT/b7.flex.out" "$OUT/token_rewrite_flex"
  command_of sed "$B7_IN" "$OUT/b7.sed.out" sed -f "$PEERS/token_rewrite.sed"
  command_of perl "$B7_IN" "$OUT/b7.perl.out" perl "$PEERS/token_rewrite.pl"
  alternate tralvex console flex sed perl
  for peer in tralvex console sed perl; do same "$OUT/b7.flex.out" "$OUT/b7.$peer.out" "B7 $peer"; done
  # The console's echo is the result, between the frame's lines.
  grep -qF "$(head -c 200 "$OUT/b7.flex.out" | head -1)" "$OUT/b7.console.txt" || fail "B7 console holds no echo of the result"

  echo
  echo "B7 token rewrite, the plain way: $(mb "$b7_size") MB, three literal word statements, echo on; median of $ROUNDS alternating rounds"
  printf "  %-22s %9s %9s %10s %14s\n" tool "MB/s" "time s" "peak MiB" "tralvex/peer"
  for tool in tralvex flex sed perl; do
    m=$(median_of "$OUT/times.$tool")
    r="-"
    [ "$tool" != tralvex ] && r=$(printf "%.2fx" "$(ratio tralvex "$tool")")
    printf "  %-22s %9.1f %9.3f %10.1f %14s\n" "$tool" "$(awk -v b="$b7_size" -v s="$m" 'BEGIN { print b / 1e6 / s }')" \
      "$m" "$(awk -v k="${peak[$tool]}" 'BEGIN { print k / 1024 }')" "$r"
  done
  rf=$(ratio tralvex flex) rs=$(ratio tralvex sed) rp=$(ratio tralvex perl) rc=$(ratio tralvex console)
  awk -v f="$rf" -v s="$rs" -v p="$rp" -v c="$rc" -v ms="$(median_of "$OUT/times.console")" 'BEGIN {
    printf "  with --console FILE: %.3f s, %.2fx the time of -q (target <= 1.15x: %s)\n", ms, c, (c <= 1.15) ? "met" : "missed"
    printf "  targets: >= 1.0x flex: %s; >= 1.3x sed: %s; >= 2x perl: %s\n",
      (f >= 1.0) ? "met" : "missed", (s >= 1.3) ? "met" : "missed", (p >= 2.0) ? "met" : "missed"
  }'
  if have_valgrind; then
    head -c 2000000 "$B7_IN" > "$OUT/b7_2mb.txt"
    n=$(tokens_of "$OUT/b7_2mb.txt")
    for how in "-q" "--console $OUT/b7.callgrind-console.txt"; do
      # shellcheck disable=SC2086
      i=$(instructions "$OUT/b7_2mb.txt" "$TRALVEX" $how --no-save "$B7_SCHEMA" -)
      awk -v i="$i" -v n="$n" -v how="${how%% *}" 'BEGIN {
        printf "  callgrind, 2 MB, %s: %d instructions, %d tokens, %.0f per token%s\n", how, i, n, i / n,
          how == "-q" ? sprintf(" (target <= 210: %s)", (i / n <= 210) ? "met" : "missed") : ""
      }'
    done
    i=$(instructions "$OUT/b7_2mb.txt" "$OUT/token_rewrite_flex")
    awk -v i="$i" -v n="$n" 'BEGIN { printf "  callgrind, 2 MB, flex: %.0f per token\n", i / n }'
  fi
fi

# ---------------------------------------------------------------- B8
# 985 literal word statements against the three of B7, on the same input:
# the 982 added words never occur, so the result is the same.
if want B8; then
  B8_SCHEMA=$OUT/b8_985_words.sch
  awk 'NR == FNR && /^    alpha\.w/ {
         for (i = 0; i < 982; i++) printf "    zq%c%c%c.w  :\"<b>ZQ%c%c%c</b>\"\n", 97 + int(i / 676), 97 + int(i / 26) % 26, 97 + i % 26,
           65 + int(i / 676), 65 + int(i / 26) % 26, 65 + i % 26
       } { print }' "$B7_SCHEMA" > "$B8_SCHEMA"
  words=$(grep -c '^    [a-z]*\.w  :' "$B8_SCHEMA")
  [ "$words" = 985 ] || fail "B8 schema has $words literal word statements, not 985"
  command_of three "$B7_IN" "$OUT/b8.three.out" "$TRALVEX" -q --no-save "$B7_SCHEMA" -
  command_of many "$B7_IN" "$OUT/b8.many.out" "$TRALVEX" -q --no-save "$B8_SCHEMA" -
  alternate three many
  same "$OUT/b8.three.out" "$OUT/b8.many.out" "B8 985 statements"
  echo
  echo "B8 985 literal word statements against 3, $(mb "$b7_size") MB; median of $ROUNDS alternating rounds"
  awk -v t="$(median_of "$OUT/times.three")" -v m="$(median_of "$OUT/times.many")" -v r="$(ratio three many)" 'BEGIN {
    printf "  3 statements %.3f s, 985 statements %.3f s: %.2fx the time (target <= 1.3x: %s)\n", t, m, r, (r <= 1.3) ? "met" : "missed"
  }'
  if have_valgrind; then
    head -c 2000000 "$B7_IN" > "$OUT/b8_2mb.txt"
    i3=$(instructions "$OUT/b8_2mb.txt" "$TRALVEX" -q --no-save "$B7_SCHEMA" -)
    i985=$(instructions "$OUT/b8_2mb.txt" "$TRALVEX" -q --no-save "$B8_SCHEMA" -)
    echo "  callgrind, 2 MB: $(thousands "$i3") instructions with 3, $(thousands "$i985") with 985"
  fi
fi

# ---------------------------------------------------------------- B9
# Start-up: a 200-byte input through the B7 schema against sed, counted by
# callgrind (the dynamic loader included, as it is for every process).
if want B9; then
  if have_valgrind; then
    head -c 200 "$B7_IN" > "$OUT/b9_200.txt"
    it=$(instructions "$OUT/b9_200.txt" "$TRALVEX" -q --no-save "$B7_SCHEMA" -)
    is=$(instructions "$OUT/b9_200.txt" sed -f "$PEERS/token_rewrite.sed")
    echo
    echo "B9 start-up: 200 bytes through the B7 schema, callgrind"
    awk -v t="$it" -v s="$is" 'BEGIN {
      printf "  tralvex %.2f M instructions, sed %.2f M: %.2fx (target <= 1.5x: %s)\n", t / 1e6, s / 1e6, t / s, (t <= 1.5 * s) ? "met" : "missed"
    }'
  else
    echo "B9: not measured (valgrind is missing)"
  fi
fi

# ---------------------------------------------------------------- B10
# Peak memory of one large file through the B1 schema on standard input.
if want B10; then
  B10_BYTES=${BENCH_B10_BYTES:-125000000}
  B10_IN=$OUT/b10_prose.txt
  "$GEN" prose "$B10_BYTES" "$B10_IN"
  b10_size=$(stat -c %s "$B10_IN")
  measure "tralvex large" "$B10_IN" /dev/null "$TRALVEX" -q --no-save "$SCHEMAS/b1_keywords.sch" -
  echo
  echo "B10 peak memory: one file of $(mb "$b10_size") MB, B1 schema, standard input"
  awk -v kib="$peak_kib" -v b="$b10_size" -v s="$best_s" 'BEGIN {
    limit = (2 * b + 32 * 1048576) / 1048576
    printf "  peak %.1f MiB (limit 2x input + 32 MiB = %.1f MiB: %s), %.3f s\n", kib / 1024, limit, (kib / 1024 <= limit) ? "met" : "missed", s
  }'
fi

echo
if [ "$failures" -gt 0 ]; then
  echo "bench: $failures check(s) failed" >&2
  exit 1
fi
echo "all outputs agree"
