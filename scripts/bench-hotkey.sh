#!/usr/bin/env bash
# Builds the hotkey benchmark and runs it under Wine on a virtual display of
# its own: latency of the hotkey lookup against the copy floor, then a soak.
# Arguments are passed on: [presses] [soak presses] (defaults 100 and 1000).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset win32-tests >/dev/null
cmake --build --preset win32-tests -j2 --target hotkey_bench selection_target

# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh
# The benchmark takes the keyboard focus, the foreground and the clipboard.
WINE_SESSION_OWN_DISPLAY=1
trap wine_session_stop EXIT
wine_session_start
# Output into a file, never a pipe: Wine's services would keep a pipe open.
out="build/win32/hotkey_bench.out"
status=0
timeout -k 5 1500 wine build/win32/bin/hotkey_bench.exe "$@" </dev/null >"$out" 2>/dev/null || status=$?
tr -d '\r' <"$out"
exit "$status"
