#!/usr/bin/env bash
# Start-up benchmark: builds the Windows programs, starts a Wine session on a
# display of its own and runs startup_bench.exe (bench/win32/startup_bench.cpp),
# which starts Translator.exe and a bare Win32 window by turns and prints a
# table of start-to-visible times, memory and the size of Translator.exe.
#
#   scripts/bench.sh [repetitions] [--steps]
set -euo pipefail
cd "$(dirname "$0")/.."

args=("$@")
[ ${#args[@]} -gt 0 ] || args=(15)

echo "== Building the Windows programs"
cmake --preset win32-tests >/dev/null
cmake --build --preset win32-tests -j2 --target startup_bench >/dev/null

echo "== Imported DLLs"
for exe in Translator bare_window; do
  printf '  %-15s %s\n' "$exe.exe:" \
    "$(x86_64-w64-mingw32-objdump -p "build/win32/bin/$exe.exe" | awk '/DLL Name:/ {printf "%s ", $3}')"
done

# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh
WINE_SESSION_OWN_DISPLAY=1
trap wine_session_stop EXIT
wine_session_start

echo "== Benchmark under Wine on display $DISPLAY (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
status=0
timeout -k 5 1800 wine build/win32/bin/startup_bench.exe "${args[@]}" </dev/null 2>&1 |
  tr -d '\r' || status=$?
echo "== Load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
