#!/usr/bin/env bash
# Writes the committed fonts with fontgen. Usage: tools/fontgen/regenerate.sh [fontgen] [output root]
# (defaults: build/tools/fontgen/fontgen and the source root). The fonts come from fonts-dejavu-core.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fontgen=${1:-$root/build/tools/fontgen/fontgen}
out=${2:-$root}
faces=/usr/share/fonts/truetype/dejavu
ranges=0020-007E,00A0-00FF,0401,0410-044F,0451,2013-2014,2018-201E,2022,2026

mkdir -p "$out/data/font" "$out/data/sample/font"
"$fontgen" --face "$faces/DejaVuSans.ttf" --size 14 --ranges "$ranges" \
  --out "$out/data/font/sans14" --texture /font/sans14.png
"$fontgen" --face "$faces/DejaVuSans-Bold.ttf" --size 20 --ranges "$ranges" \
  --out "$out/data/font/sansbold20" --texture /font/sansbold20.png
"$fontgen" --block --ranges 0020-007E \
  --out "$out/data/sample/font/block8x16" --texture /sample/font/block8x16.png
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/data/font/license.txt"
