#!/usr/bin/env bash
# Builds the Debian package, lists it, installs it with apt as a user would,
# runs the installed tralvex and qelm (command-line mode) on a bundled
# example, and purges the package again. Needs root (or sudo).
# Usage: packaging/check_package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

make package BUILD="$build"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$(realpath "$build/tralvex_${version}_$(dpkg --print-architecture).deb")
echo "== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | awk '{print $6}' >"$build/package-contents.txt"
cat "$build/package-contents.txt"
libdir=./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
headers=$(cd engine/include && find . -name '*.h' | sed 's|^\.|./usr/include|')
for file in ./usr/bin/tralvex ./usr/bin/qelm "$libdir/libtralvex.so.$version" "$libdir/libtralvex.so.1" \
            "$libdir/libtralvex.so" $headers "$libdir/cmake/Tralvex/TralvexConfig.cmake" \
            "$libdir/cmake/Tralvex/TralvexConfigVersion.cmake" "$libdir/pkgconfig/tralvex.pc" \
            ./usr/share/man/man1/tralvex.1 ./usr/share/man/man1/qelm.1 ./usr/share/applications/qelm.desktop \
            ./usr/share/icons/hicolor/scalable/apps/qelm.svg ./usr/share/mime/packages/qelm.xml \
            ./usr/share/tralvex/Examples/hello/schema.txt ./usr/share/tralvex/Examples/help/help_about_help.txt \
            ./usr/share/tralvex/Examples/readme_and_license.htm ./usr/share/doc/tralvex/README.md \
            ./usr/share/doc/tralvex/embedding.md; do
  grep -qx "$file" "$build/package-contents.txt" || { echo "FAIL: the package lacks $file"; exit 1; }
done

# Dependencies as dpkg-shlibdeps finds them from the linked libraries.
depends=$(dpkg-deb -f "$deb" Depends)
for library in 'libc6' 'libstdc\+\+6' 'libutf8proc[0-9]+' 'libqt6widgets6'; do
  grep -qE "(^|, )$library \(" <<<"$depends" || { echo "FAIL: the package does not depend on $library: $depends"; exit 1; }
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y "$deb"
work=$(mktemp -d)
trap '$SUDO apt-get purge -y tralvex; rm -rf "$work"' EXIT

tralvex --version
cp -r /usr/share/tralvex/Examples/hello "$work/hello"
XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen timeout 120 qelm "$work/hello/schema.txt" "$work/hello/source.txt"
result=$(cat "$work/hello/RESULT_FILES/source.txt")
[ "$result" = "[Hello] [brave] [new] [world] " ] || { echo "FAIL: qelm wrote '$result'"; exit 1; }
echo "installed package: tralvex and qelm ran the hello example"
