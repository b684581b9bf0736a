#!/usr/bin/env bash
# The real program on an X display without a D-Bus session bus: once it has quit, no bus
# it caused to start (dbus-launch, dbus-daemon) may be left running, and nothing may be
# written to the home folder. dbus-launch must be installed, since without it nothing
# would start a bus and a missing guard would pass unseen. Where a bus does listen at
# $XDG_RUNTIME_DIR/bus, the program must connect to it. Needs Xvfb and xdotool; exits 77
# (skipped) without them.
set -euo pipefail
program=$(realpath "$1")
data=$(realpath "$2") # the sample data: a window that starts without a message box
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 77; }
command -v dbus-launch >/dev/null || { echo "FAIL: dbus-launch (Debian's dbus-x11) is missing, so this check proves nothing"; exit 1; }
. "$(dirname "$0")/xserver.sh"
work=$(mktemp -d)
bus=
cleanup() {
  [ -z "$bus" ] || kill "$bus" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
start_xvfb "$work"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Every process started from here, a bus included, inherits this mark.
export TORVANE_BUS_CHECK=$work

marked() { # the processes that carry the mark, but not this script
  local pid
  for pid in $(ps -eo pid=); do
    [ "$pid" != $$ ] || continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "TORVANE_BUS_CHECK=$work" && ps -o pid=,args= -p "$pid"
  done
  return 0
}

# The names on the bus at $1 whose process is $2.
names_of() {
  local name
  for name in $(dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames |
    sed -n 's/^ *string "\(:[^"]*\)"$/\1/p'); do
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
      "string:$name" 2>/dev/null | grep -qx " *uint32 $2" && echo "$name"
  done
  return 0
}

# Waits until the command succeeds, for at most a minute: a bound for a busy machine,
# never a measure.
wait_for() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
on_bus() { [ -n "$(names_of "$1" "$2")" ]; }
nothing_marked() { [ -z "$(marked)" ]; }

failures=0
fail() {
  echo "FAIL $case: $*"
  failures=$((failures + 1))
}

# case|what $XDG_RUNTIME_DIR is (a folder made here, or /proc, or unset)|what its bus is
cases=(
  "runtime folder without a bus|folder|none"
  "bus that is a folder|folder|folder"
  "bus that is a plain file|folder|file"
  "bus socket that nobody serves|folder|stale"
  "/proc, which has /proc/bus|/proc|none"
  "no runtime folder at all|unset|none"
  "a bus that listens|folder|listening"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case runtime kind <<< "$row"
  before=$failures
  scratch=$(mktemp -d "$work/case.XXXXXX")
  mkdir "$scratch/home" "$scratch/tmp"
  export HOME=$scratch/home TMPDIR=$scratch/tmp
  case "$runtime" in
    folder) mkdir -m 700 "$scratch/runtime"; export XDG_RUNTIME_DIR=$scratch/runtime ;;
    unset) unset XDG_RUNTIME_DIR ;;
    *) export XDG_RUNTIME_DIR=$runtime ;;
  esac
  address=
  case "$kind" in
    folder) mkdir "$XDG_RUNTIME_DIR/bus" ;;
    file) echo x > "$XDG_RUNTIME_DIR/bus" ;;
    stale) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$XDG_RUNTIME_DIR/bus" ;;
    listening)
      address=unix:path=$XDG_RUNTIME_DIR/bus
      dbus-daemon --session --address="$address" --nofork --nopidfile 2>/dev/null &
      bus=$!
      wait_for test -S "$XDG_RUNTIME_DIR/bus" || fail "dbus-daemon did not listen"
      ;;
  esac

  (cd "$data" && exec "$program") &
  torvane=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$torvane" --name '^Torvane$' | head -n 1)
  if [ -z "$window" ]; then
    fail "no window"
    kill "$torvane" 2>/dev/null || true
  else
    # Qt's accessibility bridge connects, or has a bus started, as the window shows:
    # before the key below is taken.
    if [ -n "$address" ]; then
      wait_for on_bus "$address" "$torvane" || fail "the program is not on the bus that listens"
    fi
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
  fi
  wait "$torvane" || fail "torvane did not end well"
  if [ -n "$bus" ]; then
    kill "$bus" && wait "$bus" 2>/dev/null || true
    bus=
    wait_for nothing_marked || true # what the bus started ends with it
  fi
  left=$(marked)
  if [ -n "$left" ]; then
    fail "left running after the program quit: $left"
    kill -9 $(awk '{print $1}' <<<"$left") 2>/dev/null || true
  fi
  written=$(find "$HOME" -mindepth 1)
  [ -z "$written" ] || fail "written to the home folder: $written"
  [ $failures -ne $before ] || echo "ok $case"
done
exit $((failures > 0))
