#!/usr/bin/env bash
# Installs the build as a user and as a package would, and checks each tree: the program,
# the icons, valid AppStream metadata, and a valid desktop file that names the folders it
# was installed to (the final ones when DESTDIR stages the tree). Where the tree is in its
# final place, the desktop entry started as a menu starts it must open the window on the
# sample cars.
set -euo pipefail
build=$1
source=$(cd "$(dirname "$0")/.." && pwd)
entry="/usr/bin/python3 $source/tests/desktop_entry.py"
scratch=$(mktemp -d)
. "$source/tests/xserver.sh"
trap 'stop_xvfb; rm -rf "$scratch"' EXIT

# The program started from the desktop entry writes nothing, but the accessibility bus and
# Qt want a runtime folder, and nothing it does may land in the real home.
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime XDG_CACHE_HOME=$scratch/home/.cache
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# -noreset, since the accessibility bus launcher connects and leaves first, and a server
# resetting as its last client leaves refuses the program meanwhile.
start_xvfb "$scratch" -noreset

failures=0
fail() {
  echo "FAIL $case: $*"
  failures=$((failures + 1))
}

# case|DESTDIR (none when empty)|prefix|start the entry
cases=(
  "home folder||$scratch/home/.local|yes"
  "odd folder name||$scratch/my games/Tor'vane \$HOME|yes"
  "staged for /opt|$scratch/stage|/opt/torvane|no"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case destdir prefix start <<< "$row"
  before=$failures
  DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" > /dev/null
  tree=$destdir$prefix
  desktop=$tree/share/applications/org.torvane.Torvane.desktop
  metainfo=$tree/share/metainfo/org.torvane.Torvane.metainfo.xml

  test -x "$tree/bin/torvane" || fail "no program in $tree/bin"
  cmp -s "$source/data/cars.txt" "$tree/share/torvane/data/cars.txt" || fail "the sample catalogue is not installed"
  test -f "$tree/share/icons/hicolor/scalable/apps/torvane.svg" || fail "no scalable icon"
  for size in 16 32 48 64 128 256; do
    test -f "$tree/share/icons/hicolor/${size}x${size}/apps/torvane.png" || fail "no ${size}-pixel icon"
  done
  test -f "$tree/share/man/man6/torvane.6.gz" || fail "no manual page"
  for language in de fr; do
    test -f "$tree/share/torvane/translations/torvane_$language.qm" || fail "no $language translation"
  done
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
  grep -v ': hint: ' <<< "$report" | grep . && fail "desktop-file-validate warns"
  report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $report"
  names=$($entry names "$desktop")
  expected=$(printf '%s\n' "$prefix/bin/torvane" "$prefix/share/torvane/data")
  [ "$names" = "$expected" ] || fail "the desktop file says \"$names\", not \"$expected\""
  if [ -n "$destdir" ] && grep -rqF -- "$destdir" "$tree"; then
    fail "the staging folder is named in $(grep -rlF -- "$destdir" "$tree")"
  fi
  if [ "$start" = yes ]; then
    dbus-run-session -- $entry launch "$desktop" "$source/data/cars.txt" 2> "$scratch/stderr" ||
      { cat "$scratch/stderr"; fail "the desktop entry does not open the window"; }
  fi
  if [ "$start" = yes ]; then
    # German found where it was installed, with Qt's own: the files the program opens.
    # It is stopped once it has opened both, or after two minutes, a bound for a busy
    # machine.
    translations=("$prefix/share/torvane/translations/torvane_de.qm" "/qt_de.qm")
    opened() { grep -F -- "$1\", O_RDONLY" "$scratch/opened" 2>/dev/null | grep -qE '\) = [0-9]+$'; }
    (cd "$scratch" && LANGUAGE=de LANG=de_DE.UTF-8 LC_ALL= QT_QPA_PLATFORM=offscreen exec timeout 120 \
      strace -f -qq -e trace=openat -o "$scratch/opened" "$tree/bin/torvane" > /dev/null 2>&1) &
    traced=$!
    while kill -0 $traced 2>/dev/null && ! { opened "${translations[0]}" && opened "${translations[1]}"; }; do
      sleep 0.1
    done
    program=$(head -n 1 "$scratch/opened" | cut -d ' ' -f 1) # the traced program's first call
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    wait $traced || true
    for qm in "${translations[@]}"; do
      opened "$qm" || fail "the installed program did not open ${qm#/}"
    done
  fi
  if [ $failures -eq $before ]; then echo "ok $case"; fi
done
exit $((failures > 0))
