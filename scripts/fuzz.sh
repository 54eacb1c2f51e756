#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang in a build folder of their
# own and runs each for a bounded time, starting from its seed corpus in
# fuzz/corpus/<target>/. Fails when any target finds a crash, a hang (an input
# that runs longer than the per-input timeout), a leak, undefined behaviour or
# an input that needs more than the memory limit; the input that shows it is
# kept in <build>/artifacts/<target>/ and can be replayed by passing it to the
# target's binary.
#
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]
#   SECONDS_PER_TARGET  default 60
#   FUZZ_BUILD          build folder (default build-fuzz)
#   FUZZ_JOBS           parallel compile jobs (default: processors, at most 4)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
build="${FUZZ_BUILD:-build-fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"
if [ "$jobs" -gt 4 ]; then jobs=4; fi

sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitize" \
  -DTRALVEX_FUZZ=ON -DTRALVEX_WORKBENCH=OFF -DTRALVEX_TESTS=OFF -DTRALVEX_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j "$jobs"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < "$build/fuzz/targets.txt"
fi

# Inputs longer than this add little but slow the search down.
max_len() {
  case "$1" in
    paths_fuzz) echo 512 ;;
    escapes_fuzz) echo 2048 ;;
    *) echo 4096 ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for target in "${targets[@]}"; do
  binary="$PWD/$build/fuzz/$target"
  seeds="$PWD/fuzz/corpus/$target"
  work="$PWD/$build/fuzz-work/$target"
  artifacts="$PWD/$build/artifacts/$target"
  rm -rf "$work" "$artifacts"
  mkdir -p "$work/corpus" "$artifacts"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")"
           -artifact_prefix="$artifacts/" -print_final_stats=1)
  if [ -f "fuzz/$target.dict" ]; then options+=(-dict="$PWD/fuzz/$target.dict"); fi
  echo "== $target: ${seconds}s"
  # The engine may read files a fuzzed schema names; it runs in a scratch
  # folder with nothing on standard input.
  if (cd "$work" && "$binary" "${options[@]}" corpus "$seeds" < /dev/null > "$work/log.txt" 2>&1); then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log.txt" || true
  else
    echo "FAILED: $target (log: $work/log.txt)"
    grep -E -A 30 '^==[0-9]+==|runtime error|^SUMMARY|deadly signal|Timeout|out-of-memory' "$work/log.txt" | head -60 || true
    ls "$artifacts"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: all ${#targets[@]} target(s) ran ${seconds}s without a finding"
