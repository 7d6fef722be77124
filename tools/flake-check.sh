#!/usr/bin/env bash
# tools/flake-check.sh [runs] [ctest arguments...]
# Builds, then runs the whole test suite `runs` times (3 by default) at four test processes per core, and
# lists every test that failed in any run with the number of runs it failed in. Exits 1 when any failed.
# QLX_BUILD_DIR picks the build folder (default build; configured as tools/test.sh does when it has no
# cache yet), QLX_BUILD_JOBS the build's jobs (default one per core). Further arguments go to ctest, for
# instance -R '^ReplaceFile\.' to repeat a part of the suite. The logs of the runs stay in
# <build>/flake-check/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

runs=3
if [[ $# -gt 0 && "$1" != -* ]]; then
  runs=$1
  shift
fi
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "flake-check: runs must be a whole number above 0, got '$runs'" >&2
  exit 2
fi

build=${QLX_BUILD_DIR:-build}
cores=$(nproc)
[[ -f "$build/CMakeCache.txt" ]] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"${QLX_BUILD_JOBS:-$cores}"

source tools/xvfb.sh
trap stop_xvfb EXIT
[[ -n "${DISPLAY:-}" ]] || start_xvfb

logs="$build/flake-check"
rm -rf "$logs"
mkdir -p "$logs"

# The failing names of one run, one a line: GoogleTest's "[  FAILED  ] Suite.Test" lines, then the CTest
# entries that failed (an entry's name begins with its suite and a dot, whether it holds one test or a
# shard of an executable). An entry is left out when a test of its suite is already named, so a failed
# test is listed once under either registration, while a shard that timed out or crashed before
# GoogleTest printed its summary still shows.
failures_of_run() {
  local console=$1 failed=$2
  local tests entry
  tests=$(sed -n -E 's/^\[  FAILED  \] ([^ ,]+\.[^ ,]+)( .*|,.*)?$/\1/p' "$console" | sort -u)
  if [[ -n "$tests" ]]; then printf '%s\n' "$tests"; fi
  [[ -f "$failed" ]] || return 0
  cut -d: -f2- "$failed" | sort -u | while IFS= read -r entry; do
    [[ -n "$entry" ]] || continue
    # The entry itself, or a test of its suite ("<suite>.<test>", "<instance>/<suite>.<test>/<case>").
    if printf '%s\n' "$tests" | awk -v e="$entry" -v s="${entry%%.*}." \
      '$0 == e || index($0, s) == 1 || index($0, "/" s) > 0 { found = 1 } END { exit !found }'; then
      continue
    fi
    printf '%s\n' "$entry"
  done
}

for run in $(seq 1 "$runs"); do
  echo "flake-check: run $run of $runs, $((cores * 4)) tests at a time"
  status=0
  # The whole output of a failed test, so that its GoogleTest summary is not cut off.
  ctest --test-dir "$build" --output-on-failure --test-output-size-failed 20000000 -j"$((cores * 4))" "$@" \
    >"$logs/run-$run.log" 2>&1 || status=$?
  rm -f "$logs/run-$run.failed.log"
  if [[ $status -ne 0 ]]; then
    cp "$build/Testing/Temporary/LastTestsFailed.log" "$logs/run-$run.failed.log" 2>/dev/null || true
  fi
  failures_of_run "$logs/run-$run.log" "$logs/run-$run.failed.log" >"$logs/run-$run.names"
  if [[ $status -ne 0 && ! -s "$logs/run-$run.names" ]]; then
    echo "flake-check: run $run failed without a failing test (see $logs/run-$run.log)" >&2
    echo "(run $run: ctest failed, no test named)" >"$logs/run-$run.names"
  fi
  tail -n 1 "$logs/run-$run.log"
done

if ! cat "$logs"/run-*.names | grep -q .; then
  echo "flake-check: no test failed in $runs runs"
  exit 0
fi
echo "flake-check: tests that failed (runs failed in, of $runs):"
cat "$logs"/run-*.names | sort | uniq -c | sort -k1,1nr -k2 | awk '{ count = $1; $1 = ""; printf "  %s  %d\n", substr($0, 2), count }'
echo "flake-check: logs in $logs"
exit 1
