#!/bin/sh
# TestGroupCheck.sh <log> <suite> <tests>
# Judges one suite of a test group from the group's log (TestGroupRun.sh): it passes when the log shows
# <tests> tests of <suite> that passed or were skipped and none that failed. On a failure it prints each
# failed test's GoogleTest lines, from its "[ RUN      ]" to its "[  FAILED  ]".
log=$1
suite=$2
expected=$3
if [ ! -f "$log" ]; then
  echo "test group: no log at $log (the group's entry has not run)"
  exit 1
fi
exec awk -v prefix="$suite." -v expected="$expected" '
  function starts(tag) { return index($0, tag prefix) == 1 }
  starts("[ RUN      ] ") { inside = 1; lines = ""; ran++ }
  inside { lines = lines $0 "\n" }
  inside && (starts("[       OK ] ") || starts("[  SKIPPED ] ")) { inside = 0; passed++ }
  inside && starts("[  FAILED  ] ") { inside = 0; failed++; report = report lines }
  END {
    printf "%s", report
    if (failed == 0 && ran == expected && passed == expected) {
      printf "%d tests of %s passed\n", passed, substr(prefix, 1, length(prefix) - 1)
      exit 0
    }
    if (ran != expected)
      printf "test group: expected %d tests of %s, the group ran %d\n", expected,
             substr(prefix, 1, length(prefix) - 1), ran
    exit 1
  }' "$log"
