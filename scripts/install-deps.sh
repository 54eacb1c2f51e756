#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Idempotent; runs as root (or through sudo) without a terminal.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libutf8proc-dev libcli11-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev libvulkan-dev
  xvfb xauth
  gawk flex perl sed time valgrind
  libxml2-utils
  parallel rsync
  clang libclang-rt-14-dev
  scdoc man-db desktop-file-utils shared-mime-info dpkg-dev file lintian
  pybind11-dev python3-dev python3-pytest python3-dask python3-distributed
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
