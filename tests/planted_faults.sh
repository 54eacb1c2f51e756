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
# engine/runtime/ is reported as "not planted" and fails the script, so that
# the list is kept up with the code. Takes one build of the engine plus about
# half a minute per fault; too slow for CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
src=$work/src
build=$work/build
jobs=${PLANTED_FAULTS_JOBS:-4}

# name | perl substitution applied to the one file of engine/runtime/ whose
# text it changes
faults=(
  'literal compared without case|s/caseSensitive_\[static_cast<std::size_t>\(kind_\)\] \? e\.pattern == token : EqualIgnoringCase\(e\.pattern, token\)/EqualIgnoringCase(e.pattern, token)/'
  'keyword compared without lowering|s/if \(!keywordExact_\) \{/if (false) {/'
  'skip mode ignored|s/if \(!s_\.queue\.skipMode\.empty\(\)\) return GeneralQueue\(\);//'
  'dialog number not counted|s/\+\+s_\.stats\.dialogNumber;(\s*pending_ = n;)/$1/'
  'shift that fails silently|s/return ShiftIsSafe\(s_, s_\.schema\.actions\[static_cast<std::size_t>\(action\)\]\);/return true;/; s/(\n\s*)StateShift\(s_, row\);/$1if (ShiftIsSafe(s_, row)) StateShift(s_, row);/'
  'separator case setting ignored|s/(caseSensitive_\[static_cast<std::size_t>\(TokenKind::Separator\)\] =) settings\.separator_case_sensetive;/$1 true;/'
  'numbers not recognised|s/numbers_ = settings\.recognize_numbers;/numbers_ = false;/'
  'queue maximum not kept|s/if \(t\.count > s_\.stats\.maxQueue\) s_\.stats\.maxQueue = t\.count;//'
  'native separators not skipped|s/if \(native && b < 33\) bits \|= kNative;//'
  'type character left on the word|s/(c_\.p_vbtype\.assign\(1, word\.back\(\)\);\s*)word\.remove_suffix\(1\);/$1/'
  'result echo dropped|s/if \(consoleEcho_\) EchoResult\(/if (false) EchoResult(/'
  'full queue not noticed|s/QueueHasRoom\(s_\.queue, static_cast<std::size_t>\(t\.count\)\)/true/'
)

echo "planted faults: copying the tree to $src"
mkdir -p "$src"
(cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$src")
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRALVEX_WORKBENCH=OFF -DTRALVEX_BENCH=OFF >/dev/null
test_binary=$build/tests/runtime_tests
differential() { "$test_binary" --gtest_filter='FastPathDifferential.*' >"$work/last.log" 2>&1; }

echo "planted faults: building runtime_tests"
cmake --build "$build" --target runtime_tests -j "$jobs" >/dev/null
differential || { echo "the differential tests fail without a planted fault (see $work/last.log)"; exit 1; }

caught=0 missed=0 unplanted=0
for fault in "${faults[@]}"; do
  name=${fault%%|*}
  edit=${fault#*|}
  # The one file the edit changes.
  target=""
  for file in "$src"/engine/runtime/*.cpp; do
    if ! perl -0pe "$edit" "$file" | cmp -s - "$file"; then target=$file; break; fi
  done
  if [ -z "$target" ]; then
    echo "  not planted: $name (its text is not in engine/runtime/)"
    unplanted=$((unplanted + 1))
    continue
  fi
  cp "$target" "$work/original.cpp"
  perl -0pi -e "$edit" "$target"
  if ! cmake --build "$build" --target runtime_tests -j "$jobs" >"$work/build.log" 2>&1; then
    echo "  not planted: $name (the edited $(basename "$target") does not build; see $work/build.log)"
    unplanted=$((unplanted + 1))
  elif differential; then
    echo "  MISSED:      $name ($(basename "$target"))"
    missed=$((missed + 1))
  else
    echo "  caught:      $name ($(basename "$target"): $(grep -m1 -E '^\[  FAILED  \] FastPathDifferential\.' "$work/last.log" | sed 's/^\[  FAILED  \] //; s/ (.*//'))"
    caught=$((caught + 1))
  fi
  cp "$work/original.cpp" "$target"
done
cmake --build "$build" --target runtime_tests -j "$jobs" >/dev/null

echo "planted faults: ${#faults[@]} faults, $caught caught, $missed missed, $unplanted not planted"
[ "$missed" -eq 0 ] && [ "$unplanted" -eq 0 ]
