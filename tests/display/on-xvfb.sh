#!/usr/bin/env bash
# Runs a test program on the xcb platform on a virtual X server of its own. xvfb-run looks for a
# free display number from a random start, so that test programs run side by side.
set -euo pipefail
exec xvfb-run -a -n $((200 + RANDOM % 600)) -s "-screen 0 1280x1024x24 -nolisten tcp" \
  env QT_QPA_PLATFORM=xcb "$@"
