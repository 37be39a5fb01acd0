#!/bin/sh
# Builds the release benchmark of the pixel image (build/bench-release, or $YUB_BENCH_BUILD),
# runs it and the Pillow script on the same PNG and prints both figures with their ratio.
set -e
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${YUB_BENCH_BUILD:-$root/build/bench-release}
png=${1:-/tmp/yub_pixel_bench.png}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DYUB_TESTS=OFF >/dev/null
cmake --build "$build" --target pixel_image_bench >/dev/null
"$build/bench/pixel_image_bench" "$png" >"$build/pixel_image_yub.txt"
/usr/bin/python3 "$root/scada/graphics/bench/pillow_bench.py" "$png" >"$build/pixel_image_pil.txt"
head -1 "$build/pixel_image_yub.txt"
# Lines are "<label, 18 columns> <ms>"; join them by label.
awk 'BEGIN { printf "%-18s %8s %8s %6s\n", "operation", "yub", "pillow", "ratio" }
     FNR == 1 { next }
     { label = substr($0, 1, 18); ms = substr($0, 19) + 0 }
     NR == FNR { yub[label] = ms; order[++n] = label; next }
     { pil[label] = ms }
     END { for (i = 1; i <= n; i++) { l = order[i]
             printf "%s %8.1f %8.1f %6.2f\n", l, yub[l], pil[l], yub[l] / pil[l] } }' \
  "$build/pixel_image_yub.txt" "$build/pixel_image_pil.txt"
