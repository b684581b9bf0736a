#!/usr/bin/env bash
# What a screen reader receives: the real torvane on its own X server (Xvfb) and a
# private session bus, where the AT-SPI bus and registry start on demand, checked by
# screenreader.py. Every file made on the way (bus sockets, caches) is in one scratch
# folder; the X server is waited for, so its lock is gone too when this ends.
# Usage: screenreader.sh TORVANE PICTURE.jpg [CHECK.py, screenreader.py unless told]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/torvane-atspi-XXXXXX")
. "$here/../xserver.sh"
finish() {
  stop_xvfb
  rm -rf "$scratch"
}
trap finish EXIT
mkdir -p "$scratch/home" "$scratch/tmp"
mkdir -m 700 "$scratch/runtime"
export HOME=$scratch/home TMPDIR=$scratch/tmp XDG_RUNTIME_DIR=$scratch/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
export XDG_STATE_HOME=$HOME/.local/state
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# LeakSanitizer's own tracer now and then crashes as this program exits ("Tracer caught
# signal 11", a fatal error of LeakSanitizer, not a report): seen in 2 of 5 sanitizer
# runs of the whole suite, never in 8 runs of this test alone. The offscreen tests check
# the same code for leaks; here ASan and UBSan still check everything else.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0; fi
start_xvfb "$scratch"
dbus-run-session -- /usr/bin/python3 "$here/${3:-screenreader.py}" "$1" "$2"
