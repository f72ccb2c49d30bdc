#!/bin/sh
# Runs one Windows program under Wine, for CTest and the scripts.
# The prefix, the display and the persistent wineserver are set up by
# scripts/wine-session.sh; this only runs the program, bounded in time.
: "${WINEPREFIX:?run through scripts/test.sh or source scripts/wine-session.sh}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export LC_ALL=C.UTF-8
exec timeout -k 5 "${WINE_RUN_TIMEOUT:-300}" wine "$@"
