#!/usr/bin/env bash
# tools/size-sweep.sh [size...]
# Builds, then plays every driven run that names no size at each given window size (by default the sizes
# a player meets besides the default: 1024x600 1366x768 1280x1024 1920x1080 2560x1600), so that every
# screen the runs reach is looked at there, as CI's size runs do for some of them. Lists the runs that
# failed at each size and exits 1 when any did. QLX_BUILD_DIR picks the build folder (default build). The
# screenshots, looks and each run's contact sheet (sheet.png: every screenshot of the run, named; see the
# driver README) stay in <build>/artifacts/e2e/<run>@<size>/, the ctest logs in <build>/size-sweep/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1024x600 1366x768 1280x1024 1920x1080 2560x1600)
for size in "${sizes[@]}"; do
  if ! [[ "$size" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
    echo "size-sweep: a size is <width>x<height>, got '$size'" >&2
    exit 2
  fi
done

build=${QLX_BUILD_DIR:-build}
cores=$(nproc)
[[ -f "$build/CMakeCache.txt" ]] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"$cores"

source tools/xvfb.sh
trap stop_xvfb EXIT
[[ -n "${DISPLAY:-}" ]] || start_xvfb

logs="$build/size-sweep"
rm -rf "$logs"
mkdir -p "$logs"
failed=0
for size in "${sizes[@]}"; do
  echo "size-sweep: the driven runs at $size"
  status=0
  QLX_E2E_WINDOW=$size ctest --test-dir "$build" -R '^E2e' --output-on-failure -j"$((cores * 2))" \
    >"$logs/$size.log" 2>&1 || status=$?
  tail -n 1 "$logs/$size.log"
  if [[ $status -ne 0 ]]; then
    failed=1
    echo "size-sweep: failed at $size:"
    sed -n -E 's/^[[:space:]]*[0-9]+ - (E2e[^ ]+) .*$/  \1/p' "$logs/$size.log"
  fi
done
echo "size-sweep: the contact sheets:"
find "$build/artifacts/e2e" -name 'sheet*.png' -newer "$logs" | sort | sed 's/^/  /'
exit "$failed"
