#!/usr/bin/env bash
# The installed library loaded at run time: `cmake --install` into a fresh
# prefix, a module built against the installed headers and library only,
# loaded with dlopen by the test program, which converts a text through it;
# and the installed library loaded by Python's ctypes.
# Usage: installed_dlopen.sh BUILD_DIR DLOPEN_TEST_PROGRAM PROBE_SOURCE CONSUMER_FLAGS
set -euo pipefail
build=$1 test_program=$2 probe_source=$3 consumer_flags=$4

fail() { echo "FAIL: $*"; exit 1; }
command -v c++ >/dev/null || { echo "SKIP: no c++"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tralvex-dlopen-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
lib=$(find "$prefix" -name "libtralvex.so.1" | head -n 1)
[ -n "$lib" ] || fail "libtralvex.so.1 is not installed"
libdir=$(dirname "$lib")

# shellcheck disable=SC2086  # the flags are words
c++ -std=c++17 -shared -fPIC -fvisibility=hidden $consumer_flags -I"$prefix/include" "$probe_source" \
  -L"$libdir" -ltralvex -Wl,-rpath,"$libdir" -o "$work/probe.so" || fail "building the module"
TRALVEX_DLOPEN_PROBE=$work/probe.so "$test_program" || fail "the module on the installed library"

if command -v python3 >/dev/null && [ -z "$consumer_flags" ]; then
  python3 -c "import ctypes, sys; ctypes.CDLL(sys.argv[1])" "$lib" || fail "ctypes cannot load $lib"
fi
echo "the installed library loads with dlopen and converts"
