#!/usr/bin/env bash
# No binary looks for libraries in the working folder or along a relative path: every
# RPATH or RUNPATH entry of a built binary is an absolute folder (an empty entry means the
# working folder to the loader), and installed binaries carry none at all. Then both
# programs are started in a quiz folder that holds a broken copy of every library they
# need, and must run as usual.
set -euo pipefail
build=$(realpath "$1")
data=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Prints the RPATH and RUNPATH entries of an ELF file, one a line; nothing for another file.
paths_of() {
  readelf -d "$1" 2>/dev/null | sed -n 's/.*(R\(UN\)\{0,1\}PATH) *Library r[a-z]*path: \[\(.*\)\]$/\2/p' | tr ':' '\n'
  return 0
}
is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }

checked=0
while IFS= read -r -d '' file; do
  is_elf "$file" || continue
  checked=$((checked + 1))
  readelf -d "$file" | grep -qE '\((RPATH|RUNPATH)\)' || continue
  while IFS= read -r entry; do
    [[ $entry == /* ]] || fail "${file#"$build"/} looks for libraries in \"$entry\": $(readelf -d "$file" | grep -E 'R(UN)?PATH')"
  done < <(paths_of "$file")
done < <(find "$build" -path "$build/CMakeFiles" -prune -o -type f -perm -u+x -print0)
[ $checked -gt 0 ] || fail "no binary found in $build"

cmake --install "$build" --prefix "$scratch/prefix" > /dev/null
for program in torvane torvane-catalogue; do
  installed=$scratch/prefix/bin/$program
  test -x "$installed" || { fail "no $program installed"; continue; }
  entries=$(readelf -d "$installed" | grep -E '\((RPATH|RUNPATH)\)' || true)
  [ -z "$entries" ] || fail "the installed $program carries $entries"
done

# A quiz folder with a library of every name either program needs, each one empty.
quiz=$scratch/quiz
cp -r "$data" "$quiz"
for program in "$build/torvane" "$build/tools/torvane-catalogue/torvane-catalogue"; do
  for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED) *Shared library: \[\(.*\)\]$/\1/p'); do
    : > "$quiz/$library"
  done
done
test -f "$quiz/libQt6Core.so.6" || fail "neither program needs libQt6Core.so.6"
status=0
report=$(cd "$quiz" && "$build/tools/torvane-catalogue/torvane-catalogue" check 2>&1) || status=$?
[ $status -eq 0 ] && [[ $report == *"cars.txt: 64 cars, 64 with pictures"* ]] ||
  fail "torvane-catalogue check in the folder: exit $status: $report"
# The quiz runs until it is stopped: once it sleeps in its event loop's poll, its start,
# libraries and all, is behind it. Waited for up to a minute, a bound for a busy machine.
(cd "$quiz" && QT_QPA_PLATFORM=offscreen exec "$build/torvane") > "$scratch/out" 2>&1 &
torvane=$!
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ] && kill -0 $torvane 2>/dev/null; do
  [[ $(cat "/proc/$torvane/wchan" 2>/dev/null) != *poll* ]] || break
  sleep 0.1
done
status=0
kill $torvane 2>/dev/null || true
wait $torvane || status=$?
[ $status -eq 143 ] || fail "torvane in the folder: exit $status: $(cat "$scratch/out")"

[ $failures -eq 0 ] && echo "ok: $checked built binaries, the installed programs, and both run beside broken libraries"
exit $((failures > 0))
