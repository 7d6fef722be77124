#!/usr/bin/env bash
# Builds everything and runs every test. Under CI=true: a fresh sanitized build in build-ci/, each phase timed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

ci=false
[[ "${CI:-}" == "true" ]] && ci=true
# Runs a phase; under CI logs "ci-phase: <name> <wall s> <user s> <sys s>" (tools/ci-time.sh reads these).
phase() {
  local name=$1
  shift
  if $ci; then
    local TIMEFORMAT="ci-phase: $name %R %U %S"
    time "$@"
  else
    "$@"
  fi
}

phase deps bash tools/install-deps.sh

if $ci; then
  # Every tracked C++ file as .clang-format lays it out.
  phase format bash -c "git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror"
  # The README's build uses the default compiler, GCC: what only clang accepts fails here.
  phase gcc-check bash tools/gcc-check.sh
  build=build-ci
  rm -rf "$build"
  # The same checks as a local sanitized build, built faster: clang (less than half gcc's compile time for
  # the same sanitizers), no debug information (reports still name functions), unity batches of 16 sources
  # and 32 test sources (a tenth less than 8 and 16, under 1 GB per compile), one precompiled header per
  # library and per test program, lld; no compiler cache, so the build is the same on every machine; a test
  # that hangs ends at the default limit (300 s).
  flags=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQLX_SANITIZE=ON -DQLX_WERROR=ON -DQLX_DEBUG_INFO=OFF -DCMAKE_UNITY_BUILD=ON -DQLX_PRECOMPILED_HEADERS=ON
    -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DQLX_LINKER=lld -DCMAKE_C_COMPILER_LAUNCHER=
    -DCMAKE_CXX_COMPILER_LAUNCHER=)
else
  build=build
  flags=()
fi
phase configure cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
phase build cmake --build "$build" -j"$(nproc)"

source tools/xvfb.sh
trap stop_xvfb EXIT
[[ -n "${DISPLAY:-}" ]] || start_xvfb

cd "$build"
# Twice as many tests as cores: each test spends much of its time starting up, so one per core leaves
# the cores idle.
phase test ctest --output-on-failure -j"$(($(nproc) * 2))"
