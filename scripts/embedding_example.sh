#!/usr/bin/env bash
# Writes the embedding guide's example into FOLDER: the first cpp, cmake and
# text blocks of GUIDE become embed.cpp, CMakeLists.txt and expected.txt.
# Usage: scripts/embedding_example.sh GUIDE FOLDER
set -euo pipefail
mkdir -p "$2"
awk -v dir="$2" '
  /^```/ && !inside { kind = substr($0, 4); inside = 1; keep = !(kind in seen); seen[kind] = 1; next }
  /^```/ && inside { inside = 0; next }
  inside && keep && kind == "cpp" { print > (dir "/embed.cpp") }
  inside && keep && kind == "cmake" { print > (dir "/CMakeLists.txt") }
  inside && keep && kind == "text" { print > (dir "/expected.txt") }
' "$1"
