#!/usr/bin/env bash
# Runs a built fuzz target for a few seconds on a fresh copy of its seeds (the fuzz tests of CI).
# Usage: tools/fuzz/smoke.sh <program> <target> <seconds> <scratch folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:?usage: tools/fuzz/smoke.sh <program> <target> <seconds> <scratch folder>}
target=${2:?}
seconds=${3:?}
corpus=${4:?}
cd "$root"
rm -rf "$corpus"
bash tools/fuzz/seed.sh "$target" "$corpus"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
exec "$program" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=512 "$corpus"
