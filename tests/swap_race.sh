#!/usr/bin/env bash
# Files that change under the programs' feet: for SECONDS, the picture of a quiz folder
# (every car shows the same one) is swapped again and again for a FIFO and back, each a
# rename, while the slideshow shows it (on an X server of its own), torvane-catalogue
# checks the folder and builds quizzes from it as their photos. Nothing may hang: the slideshow is never found waiting for a FIFO's writer,
# and each check and build ends well within its time.
#   swap_race.sh SECONDS PROGRAM TOOL DATA
set -euo pipefail
seconds=$1
program=$(realpath "$2")
tool=$(realpath "$3")
data=$(realpath "$4")
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 77; }
. "$(dirname "$0")/xserver.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
mkdir -p "$work/quiz/pics" "$work/out" "$work/runtime"
chmod 700 "$work/runtime"
first=$(ls "$data/pics" | head -n 1)
cp "$data/pics/$first" "$work/quiz/pics/car.jpg"
sed 's/^.../car/' "$data/cars.txt" > "$work/quiz/cars.txt"
{
  echo "photo,make,model,manufacturer,year"
  for i in $(seq 20); do echo "car.jpg,Make,Model $i,Maker,1960"; done
} > "$work/sheet.csv"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkfifo "$work/fifo"
# The picture, then the FIFO in its place, then the picture again, a few microseconds each.
python3 -c '
import os, sys
picture, kept, fifo = sys.argv[1:]
while True:
    os.rename(picture, kept); os.rename(fifo, picture); os.rename(picture, fifo); os.rename(kept, picture)
' "$work/quiz/pics/car.jpg" "$work/kept.jpg" "$work/fifo" &
pids+=($!)

start_xvfb "$work"
(cd "$work/quiz" && DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  exec "$program") 2>/dev/null &
torvane=$!
pids+=($torvane)
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$torvane" --name '^Torvane$' | head -n 1)
[ -n "$window" ] || { echo "FAIL: no window"; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+l

end=$((SECONDS + seconds))
checks=0 builds=0 samples=0
while [ $SECONDS -lt $end ]; do
  status=0
  timeout 20 "$tool" check "$work/quiz" > /dev/null 2>&1 || status=$?
  [ $status -ne 124 ] || fail "check hung"
  checks=$((checks + 1))
  status=0
  rm -rf "$work/out/quiz"
  timeout 20 "$tool" build "$work/sheet.csv" "$work/quiz/pics" "$work/out/quiz" > /dev/null 2>&1 || status=$?
  [ $status -ne 124 ] || fail "build hung"
  builds=$((builds + 1))
  # Where the slideshow waits: never in the open of a FIFO that nobody writes.
  waiting=$(cat "/proc/$torvane/wchan" 2>/dev/null || echo gone)
  samples=$((samples + 1))
  case "$waiting" in
    gone) fail "the slideshow ended"; break ;;
    *fifo* | wait_for_partner | pipe_*) sleep 2; [ "$(cat "/proc/$torvane/wchan")" != "$waiting" ] || fail "the slideshow waits in $waiting" ;;
  esac
done
[ $failures -eq 0 ] && echo "ok: $seconds s of swaps: $checks checks, $builds builds, the slideshow never waiting on a FIFO"
exit $((failures > 0))
