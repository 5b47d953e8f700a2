#!/usr/bin/env bash
# Installs what the build needs (Debian packages), then configures and builds into build/:
# every target, or only the targets named (the run command names the program alone).
#
#   bash scripts/setup.sh [target ...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

# xvfb, xauth and the xcb platform plugin (qt6-qpa-plugins) carry the tests on a real display.
packages=(build-essential cmake pkg-config qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev libsqlite3-dev
          sqlite3 libgtest-dev libbenchmark-dev fonts-liberation2 fontconfig xvfb poppler-utils xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing the packages the build needs: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

echo "Configuring the build in build/ (messages in build-configure.log)"
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" > build-configure.log 2>&1 \
  || { cat build-configure.log; exit 1; }
if [ "$#" -gt 0 ]; then
  echo "Building $* in build/"
  cmake --build build -j"$(nproc)" --target "$@"
else
  echo "Building everything in build/: the program, the tests and the benchmarks"
  cmake --build build -j"$(nproc)"
fi
