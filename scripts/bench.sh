#!/usr/bin/env bash
# Builds the native tree and prints the ratio table: the module, the
# reference host and tgatool against the floor, stb, Pillow and ImageMagick,
# all measured in this run. --without-tool leaves out tgatool against its
# peers, the slowest part; --markdown also writes docs/performance.md: the
# notes of bench/performance_notes.md, then the run's date, machine and
# commit and its table. Other arguments go to Google Benchmark (e.g.
# --benchmark_filter=RLE).
set -euo pipefail
cd "$(dirname "$0")/.."

markdown=
arguments=()
for argument in "$@"; do
  if [ "$argument" = --markdown ]; then markdown=1; else arguments+=("$argument"); fi
done

# The real pictures: photographs and illustrations of Debian's wallpapers.
scripts/install-deps.sh test plasma-workspace-wallpapers gnome-backgrounds
cmake --preset native >/dev/null
cmake --build --preset native --target ratio_bench tgatool
if [ -z "$markdown" ]; then
  exec build/native/bin/ratio_bench "${arguments[@]}"
fi

commit=$(git rev-parse --short HEAD)
git diff --quiet HEAD -- . ':!docs/performance.md' || commit+=" with changes not yet committed"
started=$(date -u '+%Y-%m-%d %H:%M UTC')
load_before=$(cut -d' ' -f1 /proc/loadavg)
table=$(build/native/bin/ratio_bench "${arguments[@]}")
load_after=$(cut -d' ' -f1 /proc/loadavg)
processor=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
memory=$(awk '/^MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
{
  echo "# Performance"
  echo
  echo "<!-- Written by scripts/bench.sh --markdown: edit bench/performance_notes.md instead. -->"
  echo
  cat bench/performance_notes.md
  echo
  echo "## The last run"
  echo
  echo "Run on $started at commit $commit, on $(nproc) cores of $processor with"
  echo "$memory, $(. /etc/os-release && echo "$PRETTY_NAME"); load average $load_before at the start, $load_after at the end."
  echo "$table"
} >docs/performance.md
echo "$table"
echo "bench: wrote docs/performance.md"
