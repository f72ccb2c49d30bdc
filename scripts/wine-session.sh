# Shared set-up of Wine for the run and test scripts. Source it, then call
#   wine_session_start [shot-dir]   and, on exit,   wine_session_stop
# It makes the project-local WINEPREFIX once per checkout, starts a virtual
# display with a window manager when there is none, and starts a persistent
# wineserver with its output on /dev/null (Wine's services inherit the first
# wine process's stderr and would keep CTest's pipes open for ever).

REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$REPO_DIR/.wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export LC_ALL=C.UTF-8
unset LANG LANGUAGE

WINE_SESSION_XVFB_PID=""
WINE_SESSION_WM_PID=""

wine_prefix_ensure() {
  if [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/.fonts-copied" ]; then
    return 0
  fi
  echo "Making the Wine prefix $WINEPREFIX (once per checkout)..."
  mkdir -p "$WINEPREFIX"
  # The prefix must belong to the user that runs wine.
  WINEDLLOVERRIDES="mscoree,mshtml=" timeout -k 5 300 wineboot -i </dev/null >/dev/null 2>&1
  timeout -k 5 120 wineserver -w </dev/null >/dev/null 2>&1
  # Debian's Wine does not find its own fonts ("MS Sans Serif" among them).
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -f /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
  touch "$WINEPREFIX/.fonts-copied"
}

wine_display_start() {
  if [ -n "${DISPLAY:-}" ] && [ -z "${WINE_SESSION_OWN_DISPLAY:-}" ]; then
    return 0
  fi
  local n=${WINE_SESSION_DISPLAY:-90}
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  WINE_SESSION_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
  done
  export DISPLAY=":$n"
  openbox </dev/null >/dev/null 2>&1 &
  WINE_SESSION_WM_PID=$!
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
}

wine_server_start() {
  wineserver -p </dev/null >/dev/null 2>&1
  # One warm start with stdio on /dev/null brings up Wine's services, so
  # that later starts are quick and inherit no pipes.
  timeout -k 5 120 wine cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
}

wine_session_start() {
  wine_prefix_ensure
  wine_display_start
  wine_server_start
}

wine_session_stop() {
  timeout -k 2 20 wineserver -k </dev/null >/dev/null 2>&1 || true
  if [ -n "$WINE_SESSION_WM_PID" ]; then kill "$WINE_SESSION_WM_PID" 2>/dev/null || true; fi
  if [ -n "$WINE_SESSION_XVFB_PID" ]; then kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true; fi
  WINE_SESSION_WM_PID=""
  WINE_SESSION_XVFB_PID=""
}
