#!/usr/bin/env bash
# Builds the program and starts it: natively on Linux (GTK), or the Windows
# program under Wine.
#   scripts/run.sh            build and start the Linux program (on a virtual display when there is none)
#   scripts/run.sh --windows  build Translator.exe and start it under Wine (the same way)
#   scripts/run.sh --stop     stop a program started on a virtual display
set -euo pipefail
cd "$(dirname "$0")/.."
STATE_DIR="build/run"
# What a start on a virtual display left running, one process id a line, the last started first.
PIDS="$STATE_DIR/pids"

stop_virtual() {
  if command -v wineserver >/dev/null 2>&1; then
    # shellcheck source=scripts/wine-session.sh
    source scripts/wine-session.sh
    timeout -k 2 20 wineserver -k </dev/null >/dev/null 2>&1 || true
  fi
  if [ -f "$PIDS" ]; then
    while read -r pid; do
      kill "$pid" 2>/dev/null || true
    done <"$PIDS"
    rm -f "$PIDS"
  fi
  echo "Stopped."
}

# Keeps the program's and the virtual desktop's process ids for --stop.
keep_pids() { # <program's pid>
  local i
  mkdir -p "$STATE_DIR"
  {
    echo "$1"
    for ((i = ${#VIRTUAL_DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do echo "${VIRTUAL_DESKTOP_PIDS[i]}"; done
  } >"$PIDS"
}

# Waits for the main window, then takes a screenshot of the virtual display.
screenshot() {
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "Brindel Tovik Translator" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1
  SHOT="$PWD/$STATE_DIR/screenshot.png"
  import -display "$DISPLAY" -window root "$SHOT"
  echo "Translator is running on the virtual display $DISPLAY."
  echo "Screenshot of the window: $SHOT"
  echo "Stop it with: scripts/run.sh --stop"
}

case "${1:-}" in
--stop)
  stop_virtual
  exit 0
  ;;
--windows)
  scripts/install-deps.sh
  cmake --preset win32-release >/dev/null
  cmake --build --preset win32-release -j"$(nproc)"
  EXE="build/app/bin/Translator.exe"
  echo "Built $EXE ($(stat -c %s "$EXE") bytes). A hotkey.txt beside it sets the hotkey."
  # shellcheck source=scripts/wine-session.sh
  source scripts/wine-session.sh
  if [ -n "${DISPLAY:-}" ]; then
    wine_prefix_ensure
    wine_server_start
    exec wine "$EXE"
  fi
  # No display: a virtual one with a window manager, left running with the program.
  WINE_SESSION_OWN_DISPLAY=1
  wine_session_start
  nohup wine "$EXE" </dev/null >/dev/null 2>&1 &
  keep_pids $!
  screenshot
  exit 0
  ;;
"") ;;
*)
  echo "usage: scripts/run.sh [--windows | --stop]" >&2
  exit 2
  ;;
esac

scripts/install-deps.sh
cmake --preset gtk-release >/dev/null
cmake --build --preset gtk-release -j"$(nproc)"
EXE="build/gtk-release/app/Translator"
echo "Built $EXE ($(stat -c %s "$EXE") bytes). A hotkey.txt beside it sets the hotkey."
if [ -n "${DISPLAY:-}" ]; then
  exec "$EXE"
fi

# No display: a virtual one with a window manager and a session bus of its own (for the tray
# icon; GLib would otherwise start a bus that outlives the program), left running with the
# program.
# shellcheck source=scripts/virtual-desktop.sh
source scripts/virtual-desktop.sh
virtual_desktop_start --wm --bus
nohup "$EXE" </dev/null >/dev/null 2>&1 &
keep_pids $!
screenshot
