#!/usr/bin/env bash
# Builds one libFuzzer target with clang in build-fuzz/ and runs it.
# Usage: tools/fuzz/run.sh <bytestream|xml|crashdump|model_items|datagram|node_file|markup|gui_text|style_repository|layout|userconfig|edit_text|signin_replies|chat_expand|chat_input|handlers> [seconds=60]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

target=${1:?usage: tools/fuzz/run.sh <bytestream|xml|crashdump|model_items|datagram|node_file|markup|gui_text|style_repository|layout|userconfig|edit_text|signin_replies|chat_expand|chat_input|handlers> [seconds]}
seconds=${2:-60}
case "$target" in
  bytestream|xml|crashdump|model_items|datagram|node_file|markup|gui_text|style_repository|layout|userconfig|edit_text|signin_replies|chat_expand|chat_input|handlers) ;;
  *) echo "unknown target: $target (bytestream, xml, crashdump, model_items, datagram, node_file, markup, gui_text, style_repository, layout, userconfig, edit_text, signin_replies, chat_expand, chat_input, handlers)" >&2; exit 2 ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "seconds must be a whole number" >&2; exit 2; }

missing=()
for package in clang libclang-rt-14-dev; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if (( ${#missing[@]} )); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DBUILD_FUZZERS=ON -DQLX_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "fuzz_$target" -j"${QLX_JOBS:-3}"

corpus="$build/corpus/$target"
case "$target" in
  # Corpora that grow from run to run: seeded once.
  xml|crashdump|model_items|node_file|bytestream)
    mkdir -p "$corpus"
    [[ -n "$(ls -A "$corpus")" ]] || bash tools/fuzz/seed.sh "$target" "$corpus"
    ;;
  # A fresh scratch copy of the committed seeds: the run never changes the repository's corpus.
  *)
    rm -rf "$corpus"
    bash tools/fuzz/seed.sh "$target" "$corpus"
    ;;
esac
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
exec "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=512 "$corpus"
