#!/usr/bin/env bash
# Builds the native tree and prints the ratio table: the module, the
# reference host and tgatool against the floor, stb and Pillow, all measured
# in this run. --without-tool leaves out tgatool against Pillow, the slowest
# part; other arguments go to Google Benchmark (e.g. --benchmark_filter=RLE).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target ratio_bench
build/native/bin/ratio_bench "$@"
