#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses the installed tree the way
# its users do:
#  - the files are where the GNU install dirs put them, the library carries
#    its SONAME, and only the public headers are installed, each of which
#    compiles on its own;
#  - the installed tralvex (and qelm) run: --version, a bundled example;
#    qelm in command-line mode seeds the user's application folder;
#  - man shows the installed pages without a warning;
#  - the desktop entry validates, and the project file type is known;
#  - the program of docs/embedding.md builds with find_package and with
#    pkg-config and prints what the guide says. The guide's first "cpp"
#    block is the program, its first "cmake" block the CMakeLists.txt and
#    its first "text" block the expected output.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION WITH_QELM(0|1) CONSUMER_FLAGS
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
build=$1 source=$2 version=$3 with_qelm=$4 consumer_flags=$5

fail() { echo "FAIL: $*"; exit 1; }
for tool in c++ cmake pkg-config man readelf desktop-file-validate update-mime-database; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
[ -f "$build/packaging/man/tralvex.1" ] || { echo "SKIP: no man pages were built (scdoc is missing)"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tralvex-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
unset QELM_HOME

# --- files in place ---------------------------------------------------------
lib=$(find "$prefix" -name "libtralvex.so.$version" -type f)
[ -n "$lib" ] || fail "libtralvex.so.$version is not installed"
libdir=$(dirname "$lib")
case "$libdir" in "$prefix"/lib|"$prefix"/lib/*-linux-gnu*|"$prefix"/lib64) ;; *) fail "library in $libdir";; esac
[ "$(readlink "$libdir/libtralvex.so.1")" = "libtralvex.so.$version" ] || fail "libtralvex.so.1 link"
[ "$(readlink "$libdir/libtralvex.so")" = "libtralvex.so.1" ] || fail "libtralvex.so link"
readelf -d "$lib" | grep -q 'SONAME.*\[libtralvex\.so\.1\]' || fail "SONAME is not libtralvex.so.1"
expected=(
  bin/tralvex
  share/tralvex/Examples/preferences.txt
  share/tralvex/Examples/readme_and_license.htm
  share/tralvex/Examples/help/help_about_help.txt
  share/tralvex/Examples/hello/hello.prj
  share/doc/tralvex/README.md
  share/doc/tralvex/docs/embedding.md
  share/doc/tralvex/copyright
  share/doc/tralvex/changelog.gz
  share/doc/libtralvex1/copyright
  share/doc/libtralvex-dev/copyright
  share/man/man1/tralvex.1.gz
  "${libdir#"$prefix"/}/cmake/Tralvex/TralvexConfig.cmake"
  "${libdir#"$prefix"/}/cmake/Tralvex/TralvexConfigVersion.cmake"
  "${libdir#"$prefix"/}/pkgconfig/tralvex.pc"
)
if [ "$with_qelm" = 1 ]; then
  expected+=(bin/qelm share/man/man1/qelm.1.gz share/doc/qelm/copyright share/applications/qelm.desktop
             share/icons/hicolor/scalable/apps/qelm.svg share/mime/packages/qelm.xml)
fi
for file in "${expected[@]}"; do [ -f "$prefix/$file" ] || fail "$file is not installed"; done
# The read-me's links into docs/ lead to the installed guides.
mapfile -t links < <(grep -o '](docs/[^)]*)' "$prefix/share/doc/tralvex/README.md" | sed 's/^](//; s/)$//' | sort -u)
[ ${#links[@]} -gt 0 ] || fail "README.md links to no guide"
for link in "${links[@]}"; do
  [ -f "$prefix/share/doc/tralvex/$link" ] || fail "README.md links to $link, which is not installed beside it"
done
installed_headers=$(cd "$prefix/include" && find . -type f | sort)
public_headers=$(cd "$source/engine/include" && find . -type f | sort)
[ "$installed_headers" = "$public_headers" ] || fail "installed headers differ from the public ones: $installed_headers"

# --- each public header compiles on its own ---------------------------------
# (side by side: each compile is mostly the standard headers)
checks=()
for header in "$prefix"/include/tralvex/*.h; do
  echo "#include <tralvex/$(basename "$header")>" |
    c++ -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$prefix/include" -x c++ - &
  checks+=("$!:$(basename "$header")")
done
for check in "${checks[@]}"; do
  wait "${check%%:*}" || fail "${check#*:} does not compile on its own"
done

# --- the installed programs -------------------------------------------------
export LD_LIBRARY_PATH=$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
out=$("$prefix/bin/tralvex" --version)
[ "$out" = "Tralvex Version $version. " ] || fail "tralvex --version printed '$out'"
out=$(echo 'Hello brave new world' | "$prefix/bin/tralvex" -q "$prefix/share/tralvex/Examples/hello/schema.txt" -)
[ "$out" = "[Hello] [brave] [new] [world] " ] || fail "tralvex on the hello example printed '$out'"

if [ "$with_qelm" = 1 ]; then
  out=$("$prefix/bin/qelm" --version)
  [ "$out" = "qelm $version" ] || fail "qelm --version printed '$out'"
  # Command-line mode on a copy of a bundled example; the installed program
  # works in the user's folder, which it fills with the installed examples.
  cp -r "$prefix/share/tralvex/Examples/hello" "$work/hello"
  XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=offscreen timeout 120 \
    "$prefix/bin/qelm" "$work/hello/schema.txt" "$work/hello/source.txt" >"$work/qelm.log" 2>&1 ||
    { cat "$work/qelm.log"; fail "qelm in command-line mode"; }
  [ "$(cat "$work/hello/RESULT_FILES/source.txt")" = "[Hello] [brave] [new] [world] " ] ||
    fail "qelm wrote no or a wrong result"
  cmp -s "$prefix/share/tralvex/Examples/help/help_about_help.txt" "$work/data/tralvex/Examples/help/help_about_help.txt" ||
    fail "qelm did not copy the installed examples into the user's folder"
  [ -f "$work/data/tralvex/console.txt" ] || fail "qelm wrote no console.txt in the user's folder"
fi

# --- man pages ----------------------------------------------------------------
pages=(tralvex)
[ "$with_qelm" = 1 ] && pages+=(qelm)
for page in "${pages[@]}"; do
  file=$prefix/share/man/man1/$page.1.gz
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -P cat "$file" 2>"$work/man.err") || fail "man -l $page.1"
  [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man warns about $page.1"; }
  grep -q "^NAME" <<<"$out" || fail "$page.1 has no NAME section"
  grep -q "^ *$page - " <<<"$out" || fail "$page.1 names no '$page - ' line"
done

# --- desktop entry and project file type --------------------------------------
if [ "$with_qelm" = 1 ]; then
  entry=$prefix/share/applications/qelm.desktop
  desktop-file-validate "$entry" || fail "qelm.desktop does not validate"
  grep -qx 'Exec=qelm --project %f' "$entry" || fail "the desktop entry does not open projects"
  grep -qx 'Icon=qelm' "$entry" || fail "the desktop entry names another icon"
  mkdir -p "$work/mime/packages"
  cp "$prefix/share/mime/packages/qelm.xml" "$work/mime/packages/"
  update-mime-database "$work/mime" 2>"$work/mime.err" || { cat "$work/mime.err"; fail "qelm.xml is refused"; }
  type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$entry")
  # Known by content: a project file starts with "schema =" or "source =";
  # a name pattern would also claim other programs' .prj files.
  grep -aq "^\[[0-9]*:$type\]" "$work/mime/magic" || fail "no content rule for $type"
  for start in 'schema =' 'source ='; do
    grep -aq "$start" "$work/mime/magic" || fail "$type is not known by the start '$start'"
  done
  ! grep -q ":$type:" "$work/mime/globs2" || fail "a file name pattern claims every such file for $type"
fi

# --- the embedding guide's program ----------------------------------------------
embed=$work/embed
bash "$source/scripts/embedding_example.sh" "$source/docs/embedding.md" "$embed"
for file in embed.cpp CMakeLists.txt expected.txt; do
  [ -s "$embed/$file" ] || fail "docs/embedding.md gives no $file"
done

# With find_package, from this prefix and no other.
cmake -S "$embed" -B "$embed/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$consumer_flags" -DCMAKE_EXE_LINKER_FLAGS="$consumer_flags" >"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log"; fail "configuring the embedding program"; }
found=$(sed -n 's/^Tralvex_DIR:PATH=//p' "$embed/build/CMakeCache.txt")
[ "$found" = "${libdir}/cmake/Tralvex" ] || fail "find_package found Tralvex in '$found'"
cmake --build "$embed/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "building the embedding program"; }
"$embed/build/embed" >"$work/cmake.out" || fail "the embedding program (CMake) failed"
diff "$embed/expected.txt" "$work/cmake.out" || fail "the embedding program (CMake) printed something else"

# With pkg-config.
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion tralvex)" = "$version" ] || fail "pkg-config gives another version"
# shellcheck disable=SC2046,SC2086  # the flags are words
c++ -std=c++17 $consumer_flags "$embed/embed.cpp" $(pkg-config --cflags --libs tralvex) -o "$embed/embed-pc" ||
  fail "building the embedding program with pkg-config"
"$embed/embed-pc" >"$work/pc.out" || fail "the embedding program (pkg-config) failed"
diff "$embed/expected.txt" "$work/pc.out" || fail "the embedding program (pkg-config) printed something else"

echo "installed tree under a fresh prefix: all checks passed"
