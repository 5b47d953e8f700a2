#!/usr/bin/env bash
# Sets up and builds, then runs every test through CTest with the offscreen platform; the tests
# of what shows only on a real display (label "display") run on the xcb platform, each on a
# virtual X server of its own (tests/display/on-xvfb.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
command -v xvfb-run > /dev/null || { echo "xvfb-run is missing: the display tests cannot run." >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
cd "$here/build"
ctest --output-on-failure -j"$(nproc)" "$@"
