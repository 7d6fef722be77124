#!/usr/bin/env bash
# Checks that the README's build compiles: every source of the default configuration (the default compiler,
# GCC, and the default options) goes through the compiler with -fsyntax-only, so a construct that only
# clang accepts fails here while the CI build itself uses clang. The program's sources (everything outside
# tests/, bench/ and tools/) are checked one by one, so a source that leans on an include its unity-batch
# neighbour supplies fails here too. The test programs' sources are checked in unity batches of 64 (one by
# one they cost more than the whole CI build; a batch mostly parses the test framework and standard headers,
# so batches four times the build's take about 40% less time, under 1 GB per compile); the benchmarks' and
# the test tools' sources in the build's own batches of 8. Prints each compiler error and exits 1 when a
# source does not compile.
# Usage: tools/gcc-check.sh [build folder, default build-gcc; the one-by-one commands use <folder>-single]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build-gcc}
single="$build-single"

flags=(-G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_UNITY_BUILD_BATCH_SIZE=8
  -DQLX_PRECOMPILED_HEADERS=OFF -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=)
cmake -S . -B "$build" "${flags[@]}" -DCMAKE_UNITY_BUILD=ON -DQLX_TEST_UNITY_BATCH_SIZE=64 >/dev/null
cmake -S . -B "$single" "${flags[@]}" -DCMAKE_UNITY_BUILD=OFF >/dev/null

# Ninja's compile commands of a build folder, without their outputs (object and dependency files), each
# prefixed by the change into the folder it runs in; grep's options pick those of the test programs, the
# benchmarks and the test tools, or the others.
compile_commands() {
  local folder
  folder=$(cd "$1" && pwd)
  shift
  ninja -C "$folder" -t commands |
    grep -E '^[^ ]*(g\+\+|gcc|c\+\+|cc) .* -c ' |
    grep -E "$@" ' -o (tests|bench|tools)/' |
    sed -E 's/ -MD -MT [^ ]+ -MF [^ ]+//; s/ -o [^ ]+ / /; s/$/ -fsyntax-only/' |
    sed "s|^|cd '$folder' \&\& |"
}
commands="$build/gcc-check.commands"
{
  compile_commands "$single" -v
  compile_commands "$build" -e
} >"$commands"
count=$(wc -l <"$commands")
if [[ "$count" -eq 0 ]]; then
  echo "gcc-check: no compile command found in $build" >&2
  exit 1
fi

# Each command runs in its build folder, as Ninja runs it; a failing one leaves its output in the errors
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
