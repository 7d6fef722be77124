#!/usr/bin/env bash
# Builds and runs the program in a window on this desktop (no DISPLAY: its own Xvfb, 600 frames).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)"

source tools/xvfb.sh
trap stop_xvfb EXIT
frames=0
if [[ -z "${DISPLAY:-}" ]]; then
  start_xvfb
  frames=600
fi
storage="${XDG_DATA_HOME:-$HOME/.local/share}/quillex-smoke"
mkdir -p "$storage"
build/tools/engine_smoke/engine_smoke --frames "$frames" --storage "$storage" "$@"
