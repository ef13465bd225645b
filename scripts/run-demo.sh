#!/usr/bin/env bash
# The README's run command: installs what is missing, builds the programs the demo runs (the
# terminal, its relaunch helper and the administrator's tool; the tests are built by
# scripts/test.sh), makes the demo program folder demo/ with a SQLite plant and starts the
# terminal on it. Without a display it runs the terminal under Xvfb, saves demo/screenshot.png
# and ends it. With a display the terminal stays up for the main road to be walked by hand.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/install-deps.sh
scripts/build.sh vorta CallMV vorta-db
if [ ! -f demo/plant.db ]; then
  echo "Making the demo plant in demo/ ..."
  build/src/app/vorta-db init-demo demo
fi
export VORTA_HOME="$top/demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting the terminal on the demo plant."
  echo "The main road by hand (README): RUI at CORTE, ANA at MONT and EMBAL; then SUP ships at EXPED on the"
  echo "shipping terminal (VORTA_HOME=$top/demo/expedicao build/src/app/vorta); passwords 1234."
  exec build/src/app/vorta "$@"
fi
rm -f demo/screenshot.png
echo "No display: starting the terminal under Xvfb for a screenshot ..."
VORTA_SCREENSHOT="$top/demo/screenshot.png" VORTA_SCREENSHOT_DELAY="${VORTA_SCREENSHOT_DELAY:-4000}" \
  xvfb-run -a -s "-screen 0 1280x1024x24" build/src/app/vorta "$@"
[ -f demo/screenshot.png ] && echo "No display: the terminal ran under Xvfb; see demo/screenshot.png"
