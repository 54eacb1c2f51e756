#!/usr/bin/env bash
# Plants known faults into the fast per-token path, one at a time, and checks
# that the differential tests (fast path against the general path) fail on
# each. A fault they let through is a gap in those tests.
#
# Usage: tests/planted_faults.sh [WORK_DIR]
#   WORK_DIR  where the source copy and its build go (default: a temporary
#             folder, removed at the end)
#
# The tree is copied once and configured with the tests only; each fault
# edits the copy, rebuilds runtime_tests (one source file and the link) and
# runs FastPathDifferential.*. A fault whose text is no longer found in
# engine/runtime/, or is found in more than one file there, or whose edit
# does not build, is reported as "not planted" and fails the script, so that
# the list is kept up with the code. A fault under which the differential
# tests do not finish within PLANTED_FAULTS_TIMEOUT seconds (default 600)
# counts as caught: the general path does finish. Takes one build of the
# engine plus about half a minute per fault; too slow for CI.
#
# The fast side is all that the general reference path (flags.generalPath)
# does not run: the fast text loop, its scan, token dispatch and row runner,
# the candidate lists and literal tables of the statement index, and the
# decoded rows that proc_Queue runs without the general dispatch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
src=$work/src
build=$work/build
jobs=${PLANTED_FAULTS_JOBS:-3}
limit=${PLANTED_FAULTS_TIMEOUT:-600}

# name | perl substitutions, one per line, each applied to the one file of
# engine/runtime/ whose text it changes
faults=(
  'literal compared without case|s/return caseSensitive \? e\.pattern == token : EqualIgnoringCase\(e\.pattern, token\);/return EqualIgnoringCase(e.pattern, token);/'
  'literal looked up without case in the dispatch table|s/if \(caseSensitive_\) \{(\s*found = longer_\.Find\(token\);)/if (false) {$1/'
  'keyword compared without lowering|s/if \(!keywordExact_\) \{/if (false) {/'
  'skip mode ignored by the decoded rows of the queue|s/if \(entries\.empty\(\) \|\| !s\.queue\.skipMode\.empty\(\)\) return false;/if (entries.empty()) return false;/'
  'dialog number not counted|s/\+\+s_\.stats\.dialogNumber;(\s*pending_ = n;)/$1/'
  'shift that fails silently|s/return ShiftIsSafe\(s_, s_\.schema\.actions\[static_cast<std::size_t>\(action\)\]\);/return true;/
s/(\n\s*)StateShift\(s_, row\);/$1if (ShiftIsSafe(s_, row)) StateShift(s_, row);/'
  'separator case setting ignored|s/(case TokenKind::Separator: return) settings\.separator_case_sensetive;/$1 true;/'
  'numbers not recognised|s/numbers_ = settings\.recognize_numbers;/numbers_ = false;/'
  'queue maximum not kept|s/if \(t\.count > s_\.stats\.maxQueue\) s_\.stats\.maxQueue = t\.count;//'
  'native separators not skipped|s/if \(native && b < 33\) bits \|= kNative;//'
  'type character left on the word|s/(c_\.p_vbtype\.assign\(1, word\.back\(\)\);\s*)word\.remove_suffix\(1\);/$1/'
  'result echo dropped|s/if \(consoleEcho_\) EchoResult\(/if (false) EchoResult(/'
  'dialog number not counted in the plain lane|s/s_\.stats\.dialogNumber \+= dialogs;//'
  'queue maximum not kept in the plain lane|s/if \(t->count > maxQueue\) maxQueue = t->count;//'
  'last action not settled by the plain lane|s/if \(lastRow != 0\) s_\.queue\.lastTakenAction = lastRow;//'
  'full queue not noticed|s/QueueHasRoom\(s_\.queue, static_cast<std::size_t>\(t\.count\)\)/true/'
)

echo "planted faults: copying the tree to $src"
rm -rf "$src"
mkdir -p "$src"
(cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$src")
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRALVEX_WORKBENCH=OFF -DTRALVEX_BENCH=OFF >/dev/null
test_binary=$build/tests/runtime_tests
differential() { timeout "$limit" "$test_binary" --gtest_filter='FastPathDifferential.*' >"$work/last.log" 2>&1; }

echo "planted faults: building runtime_tests"
cmake --build "$build" --target runtime_tests -j "$jobs" >/dev/null
differential || { echo "the differential tests fail without a planted fault (see $work/last.log)"; exit 1; }

caught=0 missed=0 unplanted=0
# Sets `target` to the one file of engine/runtime/ that a substitution
# changes; when none or several do, sets `why` instead.
find_target() {
  local found=() file
  for file in "$src"/engine/runtime/*.cpp "$src"/engine/runtime/*.h; do
    if ! perl -0pe "$1" "$file" | cmp -s - "$file"; then found+=("$file"); fi
  done
  target="" why=""
  if [ ${#found[@]} -eq 1 ]; then
    target=${found[0]}
  elif [ ${#found[@]} -eq 0 ]; then
    why="its text is not in engine/runtime/: $1"
  else
    why="its text is in more than one file ($(for f in "${found[@]}"; do basename "$f"; done | tr '\n' ' ')): $1"
  fi
}

for fault in "${faults[@]}"; do
  name=${fault%%|*}
  # One substitution per line, each on the one file whose text it changes.
  mapfile -t edits <<<"${fault#*|}"
  targets=() why=""
  for edit in "${edits[@]}"; do
    find_target "$edit"
    if [ -n "$why" ]; then break; fi
    targets+=("$target")
  done
  if [ -n "$why" ]; then
    echo "  not planted: $name ($why)"
    unplanted=$((unplanted + 1))
    continue
  fi
  files=$(for t in "${targets[@]}"; do basename "$t"; done | sort -u | tr '\n' ' ' | sed 's/ $//')
  rm -rf "$work/originals" && mkdir -p "$work/originals"
  for t in "${targets[@]}"; do cp "$t" "$work/originals/$(basename "$t")"; done
  for i in "${!edits[@]}"; do perl -0pi -e "${edits[$i]}" "${targets[$i]}"; done
  if ! cmake --build "$build" --target runtime_tests -j "$jobs" >"$work/build.log" 2>&1; then
    echo "  not planted: $name (the edited $files does not build; see $work/build.log)"
    unplanted=$((unplanted + 1))
  elif differential; then
    echo "  MISSED:      $name ($files)"
    missed=$((missed + 1))
  else
    status=$?
    if [ "$status" -eq 124 ]; then
      how="the differential tests did not finish in ${limit}s"
    else
      how=$(grep -m1 -E '^\[  FAILED  \] FastPathDifferential\.' "$work/last.log" | sed 's/^\[  FAILED  \] //; s/ (.*//')
      [ -n "$how" ] || how="the differential tests ended with status $status"
    fi
    echo "  caught:      $name ($files: $how)"
    caught=$((caught + 1))
  fi
  for t in "${targets[@]}"; do cp "$work/originals/$(basename "$t")" "$t"; done
done
cmake --build "$build" --target runtime_tests -j "$jobs" >/dev/null

echo "planted faults: ${#faults[@]} faults, $caught caught, $missed missed, $unplanted not planted"
[ "$missed" -eq 0 ] && [ "$unplanted" -eq 0 ]
