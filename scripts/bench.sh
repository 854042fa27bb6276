#!/usr/bin/env bash
# Builds the native tree and prints the ratio table: the module, the
# reference host and tgatool against the floor, stb, Pillow and ImageMagick,
# all measured in this run. --without-tool leaves out tgatool against its
# peers, the slowest part; other arguments go to Google Benchmark (e.g.
# --benchmark_filter=RLE).
set -euo pipefail
cd "$(dirname "$0")/.."
# The real pictures: photographs and illustrations of Debian's wallpapers.
scripts/install-deps.sh plasma-workspace-wallpapers gnome-backgrounds
cmake --preset native >/dev/null
cmake --build --preset native --target ratio_bench
build/native/bin/ratio_bench "$@"
