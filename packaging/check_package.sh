#!/usr/bin/env bash
# Builds the Debian packages, checks each with lintian (no error, no warning)
# and lists it, installs them with apt as a user would, runs the installed
# tralvex and qelm (command-line mode) on a bundled example, builds the
# embedding guide's program against libtralvex-dev (CMake package and
# pkg-config), and purges the packages again. Needs root (or sudo).
# Usage: packaging/check_package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

fail() { echo "FAIL: $*" >&2; exit 1; }

make package BUILD="$build"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
libdir=./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
deb() { realpath "$build/${1}_${version}_${arch}.deb"; }

packages=(libtralvex1 libtralvex-dev tralvex)
[ -f "$build/qelm_${version}_${arch}.deb" ] && packages+=(qelm)
[ -f "$build/python3-tralvex_${version}_${arch}.deb" ] && packages+=(python3-tralvex)
[ "${#packages[@]}" -ge 4 ] || fail "the workbench package qelm was not built"

# What each package must hold at least.
headers=$(cd engine/include && find . -name '*.h' | sed 's|^\.|./usr/include|')
declare -A holds=(
  [libtralvex1]="$libdir/libtralvex.so.$version $libdir/libtralvex.so.1"
  [libtralvex-dev]="$libdir/libtralvex.so $headers $libdir/cmake/Tralvex/TralvexConfig.cmake
    $libdir/cmake/Tralvex/TralvexConfigVersion.cmake $libdir/pkgconfig/tralvex.pc"
  [tralvex]="./usr/bin/tralvex ./usr/share/man/man1/tralvex.1.gz ./usr/share/tralvex/Examples/hello/schema.txt
    ./usr/share/tralvex/Examples/help/help_about_help.txt ./usr/share/tralvex/Examples/readme_and_license.htm
    ./usr/share/doc/tralvex/README.md ./usr/share/doc/tralvex/docs/embedding.md"
  [qelm]="./usr/bin/qelm ./usr/share/man/man1/qelm.1.gz ./usr/share/applications/qelm.desktop
    ./usr/share/icons/hicolor/scalable/apps/qelm.svg ./usr/share/mime/packages/qelm.xml"
  [python3-tralvex]=""
)
for package in "${packages[@]}"; do
  file=$(deb "$package")
  echo "== $file"
  dpkg-deb --info "$file"
  contents=$(dpkg-deb --contents "$file" | awk '{print $6}')
  echo "$contents"
  for path in ${holds[$package]} "./usr/share/doc/$package/copyright" "./usr/share/doc/$package/changelog.gz"; do
    grep -qx "$path" <<<"$contents" || fail "$package lacks $path"
  done
  lintian --fail-on error,warning --display-level '>=warning' "$file" || fail "lintian reports on $package"
done

# Dependencies, as dpkg-shlibdeps finds them from what each file links.
depends() { dpkg-deb -f "$(deb "$1")" Depends; }
needs() {
  grep -qE "(^|, )$2( \(|,|$)" <<<"$(depends "$1")" || fail "$1 does not depend on $2: $(depends "$1")"
}
for library in libc6 'libstdc\+\+6' 'libutf8proc[0-9]+'; do needs libtralvex1 "$library"; done
needs libtralvex-dev "libtralvex1 \(= $version\)"
needs qelm libqt6widgets6
# A program depends on libtralvex1 exactly when it links the shared engine.
unpacked=$(mktemp -d)
for program in tralvex qelm; do
  dpkg-deb --extract "$(deb "$program")" "$unpacked/$program"
  if readelf -d "$unpacked/$program/usr/bin/$program" | grep -q 'NEEDED.*\[libtralvex\.so\.1\]'; then
    needs "$program" libtralvex1
  elif grep -qE "(^|, )libtralvex1" <<<"$(depends "$program")"; then
    fail "$program depends on libtralvex1 without linking it"
  fi
done
rm -rf "$unpacked"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
files=()
for package in "${packages[@]}"; do files+=("$(deb "$package")"); done
$SUDO apt-get install -y "${files[@]}"
work=$(mktemp -d)
trap '$SUDO apt-get purge -y "${packages[@]}"; rm -rf "$work"' EXIT

tralvex --version
out=$(echo 'Hello brave new world' | tralvex -q /usr/share/tralvex/Examples/hello/schema.txt -)
[ "$out" = "[Hello] [brave] [new] [world] " ] || fail "tralvex printed '$out'"
cp -r /usr/share/tralvex/Examples/hello "$work/hello"
XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen timeout 120 qelm "$work/hello/schema.txt" "$work/hello/source.txt"
result=$(cat "$work/hello/RESULT_FILES/source.txt")
[ "$result" = "[Hello] [brave] [new] [world] " ] || fail "qelm wrote '$result'"
echo "installed packages: tralvex and qelm ran the hello example"
if [[ " ${packages[*]} " == *" python3-tralvex "* ]]; then
  out=$(cd "$work" && /usr/bin/python3 -c "import tralvex; print(tralvex.convert(open('/usr/share/tralvex/Examples/hello/schema.txt').read(), 'Hello brave new world'))")
  [ "$out" = "[Hello] [brave] [new] [world] " ] || fail "python3-tralvex printed '$out'"
  echo "installed packages: the Python module converted the hello example"
fi

# The embedding guide's program, built against the installed libtralvex-dev.
embed=$work/embed
bash scripts/embedding_example.sh /usr/share/doc/tralvex/docs/embedding.md "$embed"
cmake -S "$embed" -B "$embed/build" -G Ninja >/dev/null
cmake --build "$embed/build" >/dev/null
"$embed/build/embed" | diff "$embed/expected.txt" - || fail "the embedding program (CMake) printed something else"
# shellcheck disable=SC2046  # the flags are words
c++ -std=c++17 "$embed/embed.cpp" $(pkg-config --cflags --libs tralvex) -o "$embed/embed-pc"
"$embed/embed-pc" | diff "$embed/expected.txt" - || fail "the embedding program (pkg-config) printed something else"
echo "installed packages: the embedding program builds against libtralvex-dev and runs"
