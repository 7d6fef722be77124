#!/usr/bin/env bash
# Builds everything and runs every test. Under CI=true: a fresh sanitized build in build-ci/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh

if [[ "${CI:-}" == "true" ]]; then
  # Every tracked C++ file as .clang-format lays it out.
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
  build=build-ci
  rm -rf "$build"
  flags=(-DQLX_SANITIZE=ON -DQLX_WERROR=ON)
else
  build=build
  flags=()
fi
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"

source tools/xvfb.sh
trap stop_xvfb EXIT
[[ -n "${DISPLAY:-}" ]] || start_xvfb

cd "$build"
ctest --output-on-failure -j"$(nproc)"
