#!/usr/bin/env bash
# Writes a fuzz target's seed corpus into a folder (made if missing). Usage: tools/fuzz/seed.sh <target> <folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
target=${1:?usage: tools/fuzz/seed.sh <target> <folder>}
corpus=${2:?usage: tools/fuzz/seed.sh <target> <folder>}
mkdir -p "$corpus"
case "$target" in
  bytestream) ;;
  xml)
    # The first byte holds the loader's flags.
    printf '\003<?xml version="1.0"?><!DOCTYPE a [<!ENTITY e "x">]><a id="1"><b><c>&e;</c></b><!-- c --><![CDATA[d]]></a>' \
      >"$corpus/seed-1"
    ;;
  crashdump)
    # A dump with two registers, one frame, a build stamp and a map line.
    printf 'QLXDUMP1\001\000\000\000%024d\010\000\000\000\001\000\000\000%016d\002\000\000\000%016d\001\000\000\000%08dJun 18 2020 10:56:48%012d00400000-00401000 r-xp 0 0:0 0 /a\n' \
      0 0 0 0 0 >"$corpus/seed-1"
    ;;
  model_items) cp "$root"/tests/game/model/fuzz/corpus/* "$corpus/" ;;
  node_file) cp "$root"/data/sample/nodes/*.xml "$corpus/" ;;
  # The sample settings files, hand-written.
  userconfig) cp "$root"/tests/client/settings/fixtures/*.cfg "$corpus/" ;;
  # Committed seeds: text targets hold UTF-16 text, low byte first; layouts and style repositories the sample
  # files and the bad fixtures; the sign-in replies the fixture replies.
  datagram|markup|gui_text|edit_text|chat_expand|chat_input|style_repository|layout|signin_replies|handlers)
    cp "$root/tests/fuzz/corpus/$target"/* "$corpus/"
    ;;
  *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
