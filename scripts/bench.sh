#!/usr/bin/env bash
# Builds the native tree and runs the benchmarks against stb_image.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target decode_bench
build/native/bin/decode_bench "$@"
