#!/usr/bin/env bash
# Builds Translator.exe and starts it under Wine.
#   scripts/run.sh          build and start (on a virtual display when there is none)
#   scripts/run.sh --stop   stop a program started on a virtual display
set -euo pipefail
cd "$(dirname "$0")/.."
STATE_DIR="build/run"

stop_virtual() {
  source scripts/wine-session.sh
  timeout -k 2 20 wineserver -k </dev/null >/dev/null 2>&1 || true
  for f in "$STATE_DIR"/*.pid; do
    [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null || true
    rm -f "$f"
  done
  echo "Stopped."
}

if [ "${1:-}" = "--stop" ]; then
  stop_virtual
  exit 0
fi

scripts/install-deps.sh
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release -j"$(nproc)"
EXE="build/app/bin/Translator.exe"
echo "Built $EXE ($(stat -c %s "$EXE") bytes). A hotkey.txt beside it sets the hotkey."

source scripts/wine-session.sh
if [ -n "${DISPLAY:-}" ]; then
  wine_prefix_ensure
  wine_server_start
  exec wine "$EXE"
fi

# No display: a virtual one, left running with the program.
mkdir -p "$STATE_DIR"
WINE_SESSION_OWN_DISPLAY=1
wine_session_start
echo "$WINE_SESSION_XVFB_PID" >"$STATE_DIR/xvfb.pid"
echo "$WINE_SESSION_WM_PID" >"$STATE_DIR/openbox.pid"
nohup wine "$EXE" </dev/null >/dev/null 2>&1 &
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --classname translator.exe >/dev/null 2>&1 && break
  xdotool search --onlyvisible --name "Brindel Tovik Translator" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
SHOT="$PWD/build/run/screenshot.png"
import -display "$DISPLAY" -window root "$SHOT"
echo "Translator is running on the virtual display $DISPLAY."
echo "Screenshot of the window: $SHOT"
echo "Stop it with: scripts/run.sh --stop"
