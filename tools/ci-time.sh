#!/usr/bin/env bash
# Times CI as a new machine sees it: a fresh clone of HEAD (committed work only), `.ci/run` pinned to two
# cores. Prints each phase's wall and CPU seconds and the total. Usage: tools/ci-time.sh [cores, e.g. 2,3]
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
grep '^ci-phase: ' "$log" | awk '{ printf "%-10s %8.1f s wall %8.1f s CPU\n", $2, $3, $4 + $5 }'
awk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN { printf "%-10s %8.1f s wall %8.1f s CPU (%.1f min wall)\n", "total", w, u + s, w / 60 }'
if [[ $status -ne 0 ]]; then
  tail -n 30 "$log"
  echo "ci-time: .ci/run failed with status $status" >&2
fi
exit "$status"
