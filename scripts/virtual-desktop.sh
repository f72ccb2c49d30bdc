#!/usr/bin/env bash
# A virtual desktop of its own: an Xvfb on a display number the server picks itself (-displayfd,
# so that it never clashes with another session's), a window manager (openbox) and a private
# session bus where asked for. Everything it starts ends with it.
#
#   scripts/virtual-desktop.sh [--wm] [--bus] [--size WxHxD] -- COMMAND [ARGUMENT...]
#       runs the command on a fresh desktop and ends the desktop when the command ends; the
#       command's exit code is the script's
#   scripts/virtual-desktop.sh [--wm] [--bus] [--size WxHxD] --serve
#       prints DISPLAY=:N (and DBUS_SESSION_BUS_ADDRESS=...) and then READY, each on a line of its
#       own, once the desktop is ready, and keeps it until its standard input closes: a program
#       that starts it with a pipe on its standard input takes the desktop with it when it ends,
#       however it ends (the tests' support does so)
#   source scripts/virtual-desktop.sh
#       virtual_desktop_start [--wm] [--bus] [--size WxHxD]   exports DISPLAY (and
#           DBUS_SESSION_BUS_ADDRESS); VIRTUAL_DESKTOP_PIDS holds what it started, the server first
#       virtual_desktop_stop                                  ends them, the last started first
#
# --size is screen 0's width x height x depth (default 1280x1024x24). A desktop that does not come
# up within 15 seconds is an error: the script says what did not start and ends with 1.

VIRTUAL_DESKTOP_PIDS=()

# Ends what virtual_desktop_start started: asks each to go, and kills what is still there after two
# seconds.
virtual_desktop_stop() {
  local i pid alive
  for ((i = ${#VIRTUAL_DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    kill -TERM "${VIRTUAL_DESKTOP_PIDS[i]}" 2>/dev/null || true
  done
  for _ in $(seq 40); do
    alive=0
    for pid in "${VIRTUAL_DESKTOP_PIDS[@]}"; do
      if kill -0 "$pid" 2>/dev/null; then alive=1; fi
    done
    [ "$alive" = 1 ] || break
    sleep 0.05
  done
  for pid in "${VIRTUAL_DESKTOP_PIDS[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
    wait "$pid" 2>/dev/null || true
  done
  VIRTUAL_DESKTOP_PIDS=()
}

# Starts the desktop and exports its variables; on failure ends what it started and returns 1.
virtual_desktop_start() {
  local wm=0 bus=0 size=1280x1024x24
  while [ $# -gt 0 ]; do
    case "$1" in
    --wm) wm=1 ;;
    --bus) bus=1 ;;
    --size)
      [[ "${2:-}" =~ ^[0-9]+x[0-9]+x[0-9]+$ ]] || {
        echo "virtual-desktop: --size takes WIDTHxHEIGHTxDEPTH, such as 1280x1024x24" >&2
        return 2
      }
      size="$2"
      shift
      ;;
    *)
      echo "virtual-desktop: unknown option $1 (--wm, --bus, --size WxHxD)" >&2
      return 2
      ;;
    esac
    shift
  done

  local from number="" address=""
  # The server writes its display number once it takes connections. It never resets: by default
  # an X server starts over whenever its last client leaves, and a window manager that connects
  # just then (after a readiness check's connection) is refused and ends.
  exec {from}< <(exec Xvfb -displayfd 1 -nolisten tcp -noreset -screen 0 "$size" \
    </dev/null 2>/dev/null)
  VIRTUAL_DESKTOP_PIDS+=("$!")
  read -r -t 15 number <&"$from" || true
  exec {from}<&-
  if [ -z "$number" ]; then
    echo "virtual-desktop: Xvfb did not start (Debian: xvfb)" >&2
    virtual_desktop_stop
    return 1
  fi
  export DISPLAY=":$number"

  if [ "$bus" = 1 ]; then
    # A bus of the session's own, not one GLib would start for the display and leave behind.
    exec {from}< <(exec dbus-daemon --session --nofork --print-address=1 </dev/null 2>/dev/null)
    VIRTUAL_DESKTOP_PIDS+=("$!")
    read -r -t 15 address <&"$from" || true
    exec {from}<&-
    if [ -z "$address" ]; then
      echo "virtual-desktop: dbus-daemon did not start (Debian: dbus-daemon)" >&2
      virtual_desktop_stop
      return 1
    fi
    export DBUS_SESSION_BUS_ADDRESS="$address"
  fi

  if [ "$wm" = 1 ]; then
    # Its messages are kept until it is up, to be shown when it does not come up.
    local log
    log="$(mktemp)"
    openbox --sm-disable </dev/null >"$log" 2>&1 &
    VIRTUAL_DESKTOP_PIDS+=("$!")
    # Ready once it has announced itself on the root window.
    local waited=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
      if [ "$waited" -ge 750 ] || ! kill -0 "${VIRTUAL_DESKTOP_PIDS[-1]}" 2>/dev/null; then
        echo "virtual-desktop: openbox did not start on $DISPLAY (Debian: openbox, x11-utils):" >&2
        cat "$log" >&2
        rm -f "$log"
        virtual_desktop_stop
        return 1
      fi
      sleep 0.02
      waited=$((waited + 1))
    done
    rm -f "$log"
  fi
}

# Run as a program rather than sourced.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  options=()
  mode=""
  while [ $# -gt 0 ]; do
    case "$1" in
    --wm | --bus) options+=("$1") ;;
    --size)
      options+=("$1" "${2:-}")
      shift
      ;;
    --serve) mode=serve ;;
    --)
      shift
      mode=run
      break
      ;;
    *)
      echo "virtual-desktop: unknown argument $1" >&2
      mode=""
      break
      ;;
    esac
    shift
  done
  if [ -z "$mode" ] || { [ "$mode" = run ] && [ $# -eq 0 ]; }; then
    echo "usage: scripts/virtual-desktop.sh [--wm] [--bus] [--size WxHxD] -- COMMAND [ARGUMENT...]" >&2
    echo "       scripts/virtual-desktop.sh [--wm] [--bus] [--size WxHxD] --serve" >&2
    exit 2
  fi

  command_pid=""
  # A signal ends the command and the desktop; so does a reader of --serve that went away.
  # shellcheck disable=SC2317 # called by the traps below
  on_signal() { # <signal> <exit code>
    if [ -n "$command_pid" ]; then kill -"$1" "$command_pid" 2>/dev/null || true; fi
    exit "$2"
  }
  trap virtual_desktop_stop EXIT
  trap 'on_signal HUP 129' HUP
  trap 'on_signal INT 130' INT
  trap 'on_signal TERM 143' TERM
  trap 'on_signal PIPE 141' PIPE

  virtual_desktop_start "${options[@]}" || exit $?

  if [ "$mode" = serve ]; then
    echo "DISPLAY=$DISPLAY"
    if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [[ " ${options[*]} " == *" --bus "* ]]; then
      echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
    fi
    echo READY
    exec >/dev/null
    # Until the standard input closes: the end of whoever holds its other end.
    while read -r _; do :; done
    exit 0
  fi

  # In the background (so that a signal reaches the traps at once), with the script's own
  # standard input.
  "$@" <&0 &
  command_pid=$!
  wait "$command_pid"
  status=$?
  command_pid=""
  exit "$status"
fi
