#!/usr/bin/env bash
# Times CI as a new machine sees it: a fresh clone of HEAD (committed work only), `.ci/run` pinned to two
# cores. Prints each phase's wall and CPU seconds, the two-core estimate (CPU / 2: the wall time on two idle
# cores) and the total. Time it on an otherwise idle machine: work on the other cores shares caches and
# memory bandwidth and inflates even a pinned run's CPU by half or more. Usage: tools/ci-time.sh [cores, e.g. 2,3]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Default: the first two cores this shell may run on.
cores=${1:-$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | head -2 | paste -sd,)}
commit=$(git -C "$root" rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/ci-time.XXXXXX")
log="$work.log"
trap 'rm -rf "$work"' EXIT

git clone -q --no-checkout "$root" "$work"
git -C "$work" checkout -q "$commit"
echo "ci-time: $(git -C "$work" log -1 --format='%h %s'), cores $cores, log $log"

TIMEFORMAT='%R %U %S'
status=0
{ time taskset -c "$cores" env CI=true bash "$work/.ci/run" >"$log" 2>&1 || status=$?; } 2>"$work.total"
read -r wall user sys <"$work.total"
rm -f "$work.total"

# tools/test.sh logs one "ci-phase: <name> <wall> <user> <sys>" line per phase.
grep '^ci-phase: ' "$log" | awk '{ printf "%-10s %8.1f s wall %8.1f s CPU (%7.1f user %7.1f sys) %8.1f s on two cores\n", $2, $3, $4 + $5, $4, $5, ($4 + $5) / 2 }'
awk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN { printf "%-10s %8.1f s wall %8.1f s CPU (%7.1f user %7.1f sys) %8.1f s on two cores (%.1f min wall, %.1f min on two cores)\n", "total", w, u + s, u, s, (u + s) / 2, w / 60, (u + s) / 120 }'
if [[ $status -ne 0 ]]; then
  tail -n 30 "$log"
  # The clone goes at exit: keep what shows the cause of each failed driven run (its screenshots, look files
  # and driver log, under build-ci/artifacts/e2e/<test>[@<size>]) and the log, in a folder of their own.
  kept="${CI_TIME_KEEP:-${TMPDIR:-/tmp}}/ci-time-failed-$(date -u +%Y%m%dT%H%M%SZ)-$$"
  mkdir -p "$kept"
  cp "$log" "$kept/ci.log"
  e2e="$work/build-ci/artifacts/e2e"
  # ctest's summary names each failed test: "  12 - Suite.Test (Failed)".
  sed -n 's/^[[:space:]]*[0-9][0-9]* - \([^ ]*\) (.*)$/\1/p' "$log" | sort -u | while read -r name; do
    for run in "$e2e/$name" "$e2e/$name"@*; do
      [[ -d "$run" ]] || continue
      mkdir -p "$kept/$(dirname "${run#"$e2e"/}")"
      cp -r "$run" "$kept/${run#"$e2e"/}"
    done
  done
  echo "ci-time: .ci/run failed with status $status; its log and the failed driven runs' artifacts are in $kept" >&2
fi
exit "$status"
