#!/bin/sh
# TestGroupRun.sh <log> <program> <arguments>...
# Runs the tests of several suites in one process, writing their output to <log> and to the console. It
# passes when the program reached GoogleTest's summary: whether the tests passed is for each suite's own
# entry to say (TestGroupCheck.sh reads the log).
log=$1
shift
mkdir -p "$(dirname "$log")"
rm -f "$log"
"$@" >"$log" 2>&1
status=$?
cat "$log"
if ! grep -Eq '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran\.' "$log"; then
  echo "test group: the program ended with status $status before the end of its tests"
  exit 1
fi
# Status 1 with failed tests is the tests' own failure; anything else (a leak found at exit, a sanitizer
# report after the summary) belongs to the process.
if [ "$status" -eq 0 ]; then exit 0; fi
if [ "$status" -eq 1 ] && grep -q '^\[  FAILED  \] ' "$log"; then exit 0; fi
echo "test group: the program ended with status $status after its tests"
exit 1
