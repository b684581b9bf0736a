# Sourced by the checks that need a real X display.
#   start_xvfb FOLDER [ARGUMENT...]  starts an X server of its own, with its log in FOLDER,
#                                    and exports DISPLAY; -displayfd picks a free display
#                                    without racing other servers; in a sanitizer run it
#                                    turns off ASan's strict_string_checks for what runs
#                                    there, which libxkbcommon-x11 trips at start-up in
#                                    strndup on any X display: library code, not ours
#   stop_xvfb                        ends it and waits, so its lock is gone too
xvfb=
start_xvfb() {
  local folder=$1
  shift
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$folder/display" 2>"$folder/xvfb.log" &
  xvfb=$!
  for _ in $(seq 300); do
    [ -s "$folder/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$folder/xvfb.log" >&2; return 1; }
    sleep 0.1
  done
  [ -s "$folder/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(cat "$folder/display")
  if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}; fi
}
stop_xvfb() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  xvfb=
}
