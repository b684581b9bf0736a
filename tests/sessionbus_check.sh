#!/usr/bin/env bash
# The real program on an X display without a D-Bus session bus: once it has quit, no
# bus it caused to start (dbus-launch, dbus-daemon) may be left running. Needs Xvfb and
# xdotool; exits 77 (skipped) without them.
set -euo pipefail
program=$(realpath "$1")
data=$(realpath "$2") # the sample data: a window that starts without a message box
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 77; }
. "$(dirname "$0")/xserver.sh"
work=$(mktemp -d)
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
start_xvfb "$work"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Every process started from here, a bus included, inherits this mark.
export TORVANE_BUS_CHECK=$work

marked() { # the processes that carry the mark, but not this script or the program
  local pid
  for pid in $(ps -eo pid=); do
    [ "$pid" != $$ ] && [ "$pid" != "${1:-}" ] || continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "TORVANE_BUS_CHECK=$work" && ps -o pid=,args= -p "$pid"
  done
  return 0
}

(cd "$data" && exec "$program") &
torvane=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Torvane$' | head -n 1)
[ -n "$window" ] || { echo "no window"; kill "$torvane"; exit 1; }
sleep 1 # the accessibility bridge connects once the window shows
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
wait "$torvane" || { echo "torvane did not end well"; exit 1; }
left=$(marked)
if [ -n "$left" ]; then
  echo "left running after the program quit:"
  echo "$left"
  kill $(awk '{print $1}' <<<"$left") 2>/dev/null || true
  exit 1
fi
echo "no bus left behind"
