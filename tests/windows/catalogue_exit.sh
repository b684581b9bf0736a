#!/usr/bin/env bash
# torvane-catalogue under Wine ends as it should, every time: a check of the sample data
# prints its result and exits with 0. With 16 photo threads, about one run in four used
# to crash after printing it, as a thread ended (a thread_local of Qt's under MinGW's
# emulated TLS): only the exit code, over many runs, shows it.
#   catalogue_exit.sh DATA TOOL.exe EMULATOR...
set -euo pipefail
data=$1 tool=$2
shift 2
expected="cars.txt: 64 cars, 64 with pictures: no problems"
cd "$data"
failures=0
for run in $(seq 1 30); do
  status=0
  out=$("$@" "$tool" check -j16 2> /dev/null) || status=$?
  if [ $status -ne 0 ] || [ "$out" != "$expected" ]; then
    echo "FAIL run $run: exit $status, printed: $out"
    failures=$((failures + 1))
  fi
done
echo "30 runs: $((30 - failures)) passed, $failures failed"
exit $((failures > 0))
