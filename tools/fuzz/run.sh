#!/usr/bin/env bash
# Builds one libFuzzer target with clang in build-fuzz/ and runs it.
# Usage: tools/fuzz/run.sh <bytestream|xml|crashdump|model_items|datagram|node_file|markup|gui_text|style_repository|layout|userconfig|edit_text|signin_replies|chat_expand|chat_input> [seconds=60]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

target=${1:?usage: tools/fuzz/run.sh <bytestream|xml|crashdump|model_items|datagram|node_file|markup|gui_text|style_repository|layout|userconfig|edit_text|signin_replies|chat_expand|chat_input> [seconds]}
seconds=${2:-60}
case "$target" in
  bytestream|xml|crashdump|model_items|datagram|node_file|markup|gui_text|style_repository|layout|userconfig|edit_text|signin_replies|chat_expand|chat_input) ;;
  *) echo "unknown target: $target (bytestream, xml, crashdump, model_items, datagram, node_file, markup, gui_text, style_repository, layout, userconfig, edit_text, signin_replies, chat_expand, chat_input)" >&2; exit 2 ;;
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
mkdir -p "$corpus"
if [[ "$target" == xml && -z "$(ls -A "$corpus")" ]]; then
  # The first byte holds the loader's flags.
  printf '\003<?xml version="1.0"?><!DOCTYPE a [<!ENTITY e "x">]><a id="1"><b><c>&e;</c></b><!-- c --><![CDATA[d]]></a>' \
    >"$corpus/seed-1"
fi
if [[ "$target" == crashdump && -z "$(ls -A "$corpus")" ]]; then
  # A dump with two registers, one frame, a build stamp and a map line.
  printf 'QLXDUMP1\001\000\000\000%024d\010\000\000\000\001\000\000\000%016d\002\000\000\000%016d\001\000\000\000%08dJun 18 2020 10:56:48%012d00400000-00401000 r-xp 0 0:0 0 /a\n' \
    0 0 0 0 0 >"$corpus/seed-1"
fi
if [[ "$target" == model_items && -z "$(ls -A "$corpus")" ]]; then
  cp tests/game/model/fuzz/corpus/* "$corpus"/
fi
if [[ "$target" == datagram ]]; then
  # A fresh scratch copy of the committed seeds: the run never changes the repository's corpus.
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/datagram/* "$corpus/"
fi
if [[ "$target" == node_file && -z "$(ls -A "$corpus")" ]]; then
  cp data/sample/nodes/*.xml "$corpus/"
fi
if [[ "$target" == markup || "$target" == gui_text || "$target" == edit_text || "$target" == chat_expand ||
      "$target" == chat_input ]]; then
  # A fresh scratch copy of the committed seeds (UTF-16 text, low byte first).
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "tests/fuzz/corpus/$target"/* "$corpus/"
fi
if [[ "$target" == style_repository ]]; then
  # A fresh scratch copy of the committed seeds: the sample repository files and the bad fixtures.
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/style_repository/* "$corpus/"
fi
if [[ "$target" == layout ]]; then
  # A fresh scratch copy of the committed seeds: the sample layouts and the bad fixtures.
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/layout/* "$corpus/"
fi
if [[ "$target" == signin_replies ]]; then
  # A fresh scratch copy of the fixture replies.
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/signin_replies/* "$corpus/"
fi
if [[ "$target" == userconfig ]]; then
  # A fresh scratch copy of the hand-written settings files.
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp tests/client/settings/fixtures/*.cfg "$corpus/"
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
exec "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=512 "$corpus"
