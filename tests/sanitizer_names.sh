#!/usr/bin/env bash
# A sanitizer report names the function and the line it points at, not bare addresses:
# without a symbolizer found, every report of the sanitizer run would be unreadable.
set -euo pipefail
program=$1
status=0
report=$(ASAN_OPTIONS=halt_on_error=1 "$program" 2>&1) || status=$?
if [ $status -ne 0 ] && [[ $report == *"heap-buffer-overflow"*"in (anonymous namespace)::ReadPastTheEnd(int const*, int)"*"sanitizer_report.cpp:"* ]]; then
  echo "ok: the report names ReadPastTheEnd and its line"
  exit 0
fi
echo "FAIL: exit $status, and the report does not name the function:"
echo "$report"
exit 1
