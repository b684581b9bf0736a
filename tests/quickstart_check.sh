#!/usr/bin/env bash
# tools/quickstart answers a word or argument it does not run, and a run with no display,
# before installing or building anything: with no program to be found on PATH, any step
# beyond those checks would fail.
set -euo pipefail
quickstart=$(cd "$(dirname "$0")/.." && pwd)/tools/quickstart
usage="usage: tools/quickstart [run|test|package [folder]|sanitize [run]|fuzz [seconds]|windows [test]]"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

failures=0
no_display="tools/quickstart: there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
tools/quickstart: run it in a desktop session, or with ssh -X; tools/quickstart test needs no display."
# case|arguments|exit code|what it says (usage on stdout or stderr, or no display on stderr)
cases=(
  "long help option|--help|0|stdout"
  "short help option|-h|0|stdout"
  "help word|help|0|stdout"
  "misspelt word|tset|2|stderr"
  "word in capitals|Run|2|stderr"
  "option it does not know|--verbose|2|stderr"
  "option after test|test --bogus|2|stderr"
  "word after run|run bogus|2|stderr"
  "word after help|--help me|2|stderr"
  "two package folders|package one two|2|stderr"
  "option for a package folder|package --force|2|stderr"
  "sanitize with another word|sanitize test|2|stderr"
  "fuzz seconds that are no number|fuzz 9x|2|stderr"
  "fuzz seconds and more|fuzz 10 20|2|stderr"
  "windows with another word|windows run|2|stderr"
  "windows test and more|windows test again|2|stderr"
  "run without a display|run|4|display"
  "no word, so run, without a display||4|display"
  "sanitize run without a display|sanitize run|4|display"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case arguments code stream <<< "$row"
  status=0
  env -i PATH=/nonexistent /bin/bash "$quickstart" $arguments > "$out" 2> "$err" || status=$?
  expected_out="" expected_err=""
  case "$stream" in
    stdout) expected_out=$usage ;;
    stderr) expected_err=$usage ;;
    display) expected_err=$no_display ;;
  esac
  if [ $status -ne "$code" ] || [ "$(cat "$out")" != "$expected_out" ] || [ "$(cat "$err")" != "$expected_err" ]; then
    echo "FAIL $case: exit $status (not $code); stdout: $(cat "$out"); stderr: $(cat "$err")"
    failures=$((failures + 1))
  else
    echo "ok $case"
  fi
done
exit $((failures > 0))
