# Shared set-up of Wine for the run and test scripts. Source it, then call
#   wine_session_start   and, on exit,   wine_session_stop
# It makes the project-local WINEPREFIX once per checkout, starts a virtual
# display with a window manager (scripts/virtual-desktop.sh) when there is
# none or WINE_SESSION_OWN_DISPLAY is set, and starts a persistent wineserver
# with its output on /dev/null (Wine's services inherit the first wine
# process's stderr and would keep CTest's pipes open for ever).
# shellcheck shell=bash

REPO_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/virtual-desktop.sh
source "$REPO_DIR/scripts/virtual-desktop.sh"
export WINEPREFIX="${WINEPREFIX:-$REPO_DIR/.wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export LC_ALL=C.UTF-8
unset LANG LANGUAGE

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
  virtual_desktop_start --wm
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
  virtual_desktop_stop
}
