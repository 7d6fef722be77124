#!/usr/bin/env bash
# Checks that the README's build compiles: every source of the default configuration (the default compiler,
# GCC, and the default options) goes through the compiler with -fsyntax-only, so a construct that only
# clang accepts fails here while the CI build itself uses clang. The sources are checked in the CI build's
# unity batches (a whole check per source costs several times the CI build). Prints each compiler error
# and exits 1 when a source does not compile. Usage: tools/gcc-check.sh [build folder, default build-gcc]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build-gcc}

cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 -DQLX_PRECOMPILED_HEADERS=OFF -DCMAKE_CXX_COMPILER_LAUNCHER= \
  -DCMAKE_C_COMPILER_LAUNCHER= >/dev/null

# Ninja's compile commands, without their outputs (object and dependency files).
commands="$build/gcc-check.commands"
ninja -C "$build" -t commands |
  grep -E '^[^ ]*(g\+\+|gcc|c\+\+|cc) .* -c ' |
  sed -E 's/ -MD -MT [^ ]+ -MF [^ ]+//; s/ -o [^ ]+ / /; s/$/ -fsyntax-only/' >"$commands"
count=$(wc -l <"$commands")
if [[ "$count" -eq 0 ]]; then
  echo "gcc-check: no compile command found in $build" >&2
  exit 1
fi

# Each command runs in the build folder, as Ninja runs it; a failing one leaves its output in the errors
# folder.
cd "$build"
rm -rf gcc-check.errors
mkdir gcc-check.errors
check_one() {
  local out
  out=$(sh -c "$1" 2>&1) || {
    printf '%s\n' "$out" >"$(mktemp gcc-check.errors/XXXXXX)"
    return 1
  }
}
export -f check_one
status=0
tr '\n' '\0' <gcc-check.commands | xargs -0 -P "$(nproc)" -n 1 bash -c 'check_one "$1"' _ || status=$?
if [[ $status -ne 0 ]]; then
  cat gcc-check.errors/*
  echo "gcc-check: GCC rejects the sources above ($count compile commands)" >&2
  exit 1
fi
echo "gcc-check: $count compile commands pass"
