#!/usr/bin/env bash
# tools/quickstart answers a word it does not run before installing or building anything:
# with no program to be found on PATH, any step beyond the word check would fail.
set -euo pipefail
quickstart=$(cd "$(dirname "$0")/.." && pwd)/tools/quickstart
usage="usage: tools/quickstart [run|test|package [folder]|sanitize [run]|fuzz [seconds]]"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

failures=0
# case|arguments|exit code|usage on (stdout, stderr)
cases=(
  "long help option|--help|0|stdout"
  "short help option|-h|0|stdout"
  "help word|help|0|stdout"
  "misspelt word|tset|2|stderr"
  "word in capitals|Run|2|stderr"
  "option it does not know|--verbose|2|stderr"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case arguments code stream <<< "$row"
  status=0
  env -i PATH=/nonexistent /bin/bash "$quickstart" $arguments > "$out" 2> "$err" || status=$?
  expected_out="" expected_err=""
  if [ "$stream" = stdout ]; then expected_out=$usage; else expected_err=$usage; fi
  if [ $status -ne "$code" ] || [ "$(cat "$out")" != "$expected_out" ] || [ "$(cat "$err")" != "$expected_err" ]; then
    echo "FAIL $case: exit $status (not $code); stdout: $(cat "$out"); stderr: $(cat "$err")"
    failures=$((failures + 1))
  else
    echo "ok $case"
  fi
done
exit $((failures > 0))
