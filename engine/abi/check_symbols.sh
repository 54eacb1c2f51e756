#!/usr/bin/env bash
# Compares the dynamic symbols that libtralvex defines with the kept list
# (engine/abi/libtralvex.symbols, mangled names, sorted); with --update,
# writes the list from the library instead.
# Usage: check_symbols.sh LIBRARY LIST [--update]
set -euo pipefail
library=$1 list=$2 mode=${3:-}

symbols() { nm -D --defined-only "$library" | awk '{ print $NF }' | LC_ALL=C sort -u; }

if [ "$mode" = --update ]; then
  symbols >"$list"
  echo "wrote $(wc -l <"$list") symbols to $list"
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tralvex-symbols-XXXXXX")
trap 'rm -rf "$work"' EXIT
symbols >"$work/built"
LC_ALL=C sort -u "$list" >"$work/kept"
if ! cmp -s "$work/kept" "$work/built"; then
  echo "libtralvex's exported symbols differ from $list."
  echo "Added (+) and removed (-), demangled:"
  LC_ALL=C comm -13 "$work/kept" "$work/built" | c++filt | sed 's/^/+ /'
  LC_ALL=C comm -23 "$work/kept" "$work/built" | c++filt | sed 's/^/- /'
  echo "An intended change of the public interface: regenerate the list (docs/embedding.md,"
  echo "\"The library's interface\") and decide the SONAME; anything else is a symbol that leaked."
  exit 1
fi
echo "libtralvex exports the $(wc -l <"$work/built") symbols of $list"
