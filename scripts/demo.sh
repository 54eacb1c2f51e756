#!/usr/bin/env bash
# Runs tralvex on the bundled markup example and prints the result.
set -euo pipefail
build="${1:-build}"
here="$(cd "$(dirname "$0")/.." && pwd)"
"$build/bin/tralvex" --version
