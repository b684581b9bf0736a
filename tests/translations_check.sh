#!/usr/bin/env bash
# Every text of the sources is translated in every .ts file: lupdate run on copies of them
# finds nothing new and nothing gone, and lrelease finds nothing unfinished.
# Usage: translations_check.sh LUPDATE LRELEASE TS_FOLDER SOURCE...
set -euo pipefail
lupdate=$1 lrelease=$2 folder=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
for ts in "$folder"/*.ts; do
  copy=$scratch/$(basename "$ts")
  cp "$ts" "$copy"
  "$lupdate" -silent -no-obsolete -locations none "$@" -ts "$copy"
  if ! cmp -s "$ts" "$copy"; then
    echo "FAIL: $(basename "$ts") is not up to date with the sources (run the update_translations target):"
    diff -u "$ts" "$copy" | head -n 40
    failures=$((failures + 1))
  fi
  report=$("$lrelease" "$copy" -qm "$scratch/out.qm")
  grep -q ' 0 unfinished' <<< "$report" || {
    echo "FAIL: $(basename "$ts"): $report"
    failures=$((failures + 1))
  }
done
[ $failures -eq 0 ] && echo "ok: every text translated in $(ls "$folder"/*.ts | wc -l) languages"
exit $((failures > 0))
