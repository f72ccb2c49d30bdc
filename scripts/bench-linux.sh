#!/usr/bin/env bash
# Start-up benchmark on Linux: our program against two yardsticks, a bare
# GTK 3 window with the main window's panel (bench_bare_gtk_window) and the
# same with a WebKit web view (bench_bare_webkit_window), on a virtual
# display of its own with openbox and a private D-Bus session bus, and a
# local page server (bench/gtk/page_server.py) for the look-ups. In each
# round every program is started once, by turns, and measured:
#   - start-to-visible: from just before the exec to its window mapped and
#     viewable (bench_launch, CLOCK_MONOTONIC);
#   - memory idle: PSS summed over the program and all its descendants (the
#     web view's helper processes) from /proc/<pid>/smaps_rollup, some
#     seconds after the window showed, before the first page; and the
#     private memory (USS: private clean and dirty pages) of the same
#     processes, which unlike PSS does not move with what other programs on
#     the machine share of the same libraries;
#   - with a web view: a click into the edit box, a word typed, a second's
#     pause (a user reading what they typed; our program makes its engine
#     and view at the first key) and Enter pressed (xdotool); load time from
#     just before the Enter (the start of one xdotool process comes with it,
#     the same for every program) to the page's call of /loaded at the
#     server, then the memory again with the page shown. The bare WebKit window also tells its own time from the
#     load request to WEBKIT_LOAD_FINISHED.
# Where Qt WebEngine's Python binding is installed, a Qt WebEngine window
# (bench/gtk/bare_qt_webengine_window.py) is measured the same way; else
# the script says "Qt WebEngine: not installed".
# Prints every round, the medians and the ratios ours / bare. Our program
# is built with the page server as both its addresses; when this build has
# no Translator target, its rows say "program not built".
#
#   scripts/bench-linux.sh [rounds] [-D<variable>=<value> ...]
#   (5 rounds by default; the rest is passed on to configuring)
#
# BENCH_PORT: the page server's port (default 47811); BENCH_IDLE_SECONDS:
# the wait before the idle memory (default 3); BENCH_TYPING_SECONDS: the
# pause between the typed word and Enter (default 1). A warm-up round comes first
# and is not counted.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=5
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  rounds="$1"
  shift
fi
port="${BENCH_PORT:-47811}"
idle_seconds="${BENCH_IDLE_SECONDS:-3}"
typing_seconds="${BENCH_TYPING_SECONDS:-1}"
build=build/gtk-bench
address="http://127.0.0.1:$port"

for tool in Xvfb openbox xdotool dbus-daemon python3; do
  command -v "$tool" >/dev/null || {
    echo "bench-linux: $tool is missing (scripts/install-deps.sh installs it)"
    exit 1
  }
done

echo "== Building the programs (Release, in $build; addresses: $address)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTRANSLATOR_TESTS=OFF -DTRANSLATOR_BENCH=ON \
  -DTRANSLATOR_DICTIONARY_BASE_ADDRESS="$address" -DTRANSLATOR_HOME_PAGE_ADDRESS="$address" \
  "$@" >/dev/null
targets=(bench_bare_gtk_window bench_bare_webkit_window bench_launch)
known="$(cmake --build "$build" --target help)"
for target in "${targets[@]}"; do
  grep -qx "\.\.\. $target" <<<"$known" || {
    echo "bench-linux: no target $target: the build does not include bench/gtk"
    exit 1
  }
done
ours=""
if grep -qx '\.\.\. Translator' <<<"$known"; then
  targets+=(Translator)
fi
cmake --build "$build" -j"${JOBS:-2}" --target "${targets[@]}" >/dev/null
bench="$build/bench/gtk"
launch="$bench/bench_launch"
if [ "${targets[-1]}" = Translator ]; then
  ours="$(find "$build" -path "$build/_CPack_Packages" -prune -o -type f -name Translator \
    -perm -u+x -print | head -1)"
fi

tmp="$(mktemp -d)"
# shellcheck source=scripts/virtual-desktop.sh
source scripts/virtual-desktop.sh
session=()
stop_session() {
  local pid
  for pid in "${session[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  virtual_desktop_stop
  rm -rf "$tmp"
}
trap stop_session EXIT

# No accessibility bus for any of the programs: it would be started on the
# first program's demand and live on beside the measured process trees.
export NO_AT_BRIDGE=1
# A display of its own (its number picked by the server), openbox and a
# private session bus.
virtual_desktop_start --wm --bus || {
  echo "bench-linux: the virtual desktop did not start"
  exit 1
}
touch "$tmp/loaded.log"
python3 bench/gtk/page_server.py "$port" "$tmp/loaded.log" >"$tmp/server.out" 2>&1 &
session+=($!)
for _ in $(seq 100); do
  grep -q ready "$tmp/server.out" && break
  sleep 0.1
done
grep -q ready "$tmp/server.out" || {
  echo "bench-linux: the page server did not start on port $port:"
  cat "$tmp/server.out"
  exit 1
}
sleep 1

# "<PSS> <USS>" in KiB of a process and all its descendants.
memory_tree() {
  local pid pss=0 uss=0 p u
  for pid in $(ps -e -o pid=,ppid= | awk -v root="$1" '
      { parent[$1] = $2 }
      END {
        tree[root] = 1
        do {
          grew = 0
          for (p in parent) if (!(p in tree) && (parent[p] in tree)) { tree[p] = 1; grew = 1 }
        } while (grew)
        for (p in tree) print p
      }'); do
    read -r p u < <(awk '/^Pss:/ { p = $2 } /^Private_(Clean|Dirty):/ { u += $2 }
      END { print p + 0, u + 0 }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0 0)
    pss=$((pss + ${p:-0}))
    uss=$((uss + ${u:-0}))
  done
  echo "$pss $uss"
}

# KiB as MiB, "-" as it is.
mib() { if [ "$1" = - ]; then echo -; else awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; fi; }

results="$tmp/results"
: >"$results"

# look_up <window> <word>: types the word into the window's edit box over
# what it holds, waits the typing pause and presses Enter; prints the
# milliseconds from the Enter to the page's call of /loaded, or "-" when none
# came in 30 s.
look_up() {
  local before start end
  before="$(wc -l <"$tmp/loaded.log")"
  xdotool mousemove --window "$1" 150 50 click 1
  xdotool key ctrl+a
  xdotool type --delay 10 "$2"
  sleep "$typing_seconds"
  start="$("$launch" --now)"
  xdotool key Return
  for _ in $(seq 600); do
    [ "$(wc -l <"$tmp/loaded.log")" -gt "$before" ] && break
    sleep 0.05
  done
  end="$(sed -n "$((before + 1))p" "$tmp/loaded.log")"
  if [ -n "$end" ]; then
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }'
  else
    echo -
  fi
}

# measure <label> <title> <with page: 0|1> <program> [arguments...]
# Appends "<label> <visible ms> <idle PSS> <load ms> <page PSS> <own load ms>
# <idle USS> <page USS> <next load ms>" (memory in KiB) to the results ("-"
# where there is nothing to measure).
measure() {
  local label="$1" title="$2" page="$3"
  shift 3
  local out="$tmp/launch.out" line="" launcher pid visible window
  : >"$out"
  "$launch" "$title" 60 "$@" >"$out" 2>"$tmp/launch.err" &
  launcher=$!
  while [ -z "$line" ] && kill -0 "$launcher" 2>/dev/null; do
    sleep 0.05
    line="$(head -1 "$out")"
  done
  if [ -z "$line" ]; then
    wait "$launcher" || true
    echo "bench-linux: $label did not show its window: $(cat "$tmp/launch.err")"
    return 1
  fi
  read -r pid visible window <<<"$line"
  sleep "$idle_seconds"
  local idle idle_uss load="-" loaded="-" loaded_uss="-" own="-" next="-"
  read -r idle idle_uss < <(memory_tree "$pid")
  if [ "$page" = 1 ]; then
    load="$(look_up "$window" house)"
    if [ "$load" != - ]; then
      sleep 2
      read -r loaded loaded_uss < <(memory_tree "$pid")
      # The next lookup: the engine is up in every program now.
      next="$(look_up "$window" garden)"
    else
      echo "bench-linux: $label did not load the page in 30 s" >&2
    fi
    own="$(sed -n 's/^load_ms //p' "$out" | head -1)"
  fi
  kill -TERM "$launcher"
  wait "$launcher" || true
  echo "$label $visible $idle $load $loaded ${own:--} $idle_uss $loaded_uss $next" >>"$results"
  printf '  %-7s visible %6s ms  idle PSS %6s USS %6s MiB  load %6s ms  with page PSS %6s USS %6s MiB  next load %6s ms\n' \
    "$label" "$visible" "$(mib "$idle")" "$(mib "$idle_uss")" "$load" "$(mib "$loaded")" \
    "$(mib "$loaded_uss")" "$next"
}

qt=""
for binding in PyQt5 PyQt6; do
  if python3 -c "import $binding.QtWebEngineWidgets" 2>/dev/null; then
    qt="$binding"
    break
  fi
done

echo "== $rounds rounds on display $DISPLAY (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
# Round 0 fills the file cache and the font caches; it is not counted.
counted="$results"
for round in $(seq 0 "$rounds"); do
  if [ "$round" = 0 ]; then
    echo "Round 0 (warm-up, not counted)"
    results="$tmp/warm-up"
  else
    echo "Round $round"
    results="$counted"
  fi
  measure gtk "Bare GTK window" 0 "$bench/bench_bare_gtk_window" || true
  measure webkit "Bare WebKit window" 1 "$bench/bench_bare_webkit_window" "$address/" || true
  if [ -n "$ours" ]; then
    measure ours "Brindel Tovik Translator " 1 "$ours" || true
  fi
  if [ -n "$qt" ]; then
    measure qt "Bare Qt WebEngine window" 1 python3 bench/gtk/bare_qt_webengine_window.py \
      "$address/" || true
  fi
done
echo "== Load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)"

# median <label> <column>: the median of a column of the results, or "-".
median() {
  awk -v l="$1" -v c="$2" '$1 == l && $c != "-" { print $c }' "$results" | sort -g | awk '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "-"; exit }
      if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2
    }'
}
ratio() {
  if [ "$1" = - ] || [ "$2" = - ]; then echo -; else awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; fi
}
difference() {
  if [ "$1" = - ] || [ "$2" = - ]; then echo -; else awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f", (a - b) / 1024 }'; fi
}

column() { # <label> <column> <in MiB: 0|1>
  if [ "$1" = ours ] && [ -z "$ours" ]; then
    echo "program not built"
  elif [ "$3" = 1 ]; then
    mib "$(median "$1" "$2")"
  else
    median "$1" "$2"
  fi
}

labels=(gtk webkit ours)
[ -z "$qt" ] || labels+=(qt)
echo
echo "== Medians of $rounds rounds"
printf '%-32s %14s %14s %18s' "" "bare GTK" "bare WebKit" "ours"
[ -z "$qt" ] || printf ' %14s' "Qt WebEngine"
echo
row() { # <title> <column> <in MiB>
  printf '%-32s' "$1"
  local label width
  for label in "${labels[@]}"; do
    width=14
    [ "$label" = ours ] && width=18
    printf " %${width}s" "$(column "$label" "$2" "$3")"
  done
  echo
}
row "start-to-visible (ms)" 2 0
row "PSS before first page (MiB)" 3 1
row "USS before first page (MiB)" 7 1
row "load time, Enter to onload (ms)" 4 0
row "PSS with the page (MiB)" 5 1
row "USS with the page (MiB)" 8 1
row "next lookup's load time (ms)" 9 0
printf '%-32s %14s %14s\n' "load request to LOAD_FINISHED" - "$(median webkit 6) ms"

echo
echo "== Ours / bare"
if [ -z "$ours" ]; then
  echo "program not built"
else
  for bare in gtk webkit; do
    name="bare GTK"
    [ "$bare" = webkit ] && name="bare WebKit"
    echo "against the $name window:"
    echo "  start-to-visible:        $(ratio "$(median ours 2)" "$(median "$bare" 2)")"
    echo "  memory before a lookup:  PSS $(ratio "$(median ours 3)" "$(median "$bare" 3)")" \
      "($(difference "$(median ours 3)" "$(median "$bare" 3)") MiB)," \
      "USS $(ratio "$(median ours 7)" "$(median "$bare" 7)")" \
      "($(difference "$(median ours 7)" "$(median "$bare" 7)") MiB)"
  done
  echo "against the bare WebKit window, with the page:"
  echo "  memory:                  PSS $(ratio "$(median ours 5)" "$(median webkit 5)")" \
    "($(difference "$(median ours 5)" "$(median webkit 5)") MiB)," \
    "USS $(ratio "$(median ours 8)" "$(median webkit 8)")" \
    "($(difference "$(median ours 8)" "$(median webkit 8)") MiB)"
  echo "  load time, first lookup: $(ratio "$(median ours 4)" "$(median webkit 4)")" \
    "(ours makes its engine and view at the first key typed, the bare window at start-up)"
  echo "  load time, next lookup:  $(ratio "$(median ours 9)" "$(median webkit 9)")"
fi
echo
if [ -z "$qt" ]; then
  echo "Qt WebEngine: not installed"
else
  echo "Qt WebEngine ($qt), same page: load $(median qt 4) ms, memory with the page" \
    "$(mib "$(median qt 5)") MiB, start-to-visible $(median qt 2) ms"
fi
