#!/bin/sh
# A newcomer's path through the README: in a fresh copy of the source tree,
# scripts/demo.sh (which builds the tool alone); then the tree it built
# installed as it stands (as "In desktop programs" installs it), and the
# quick start "A host of your own" as the README writes it, building the
# example host against the install. The prefixes, /tmp/tgafilter in the
# README, are folders of the test's own.
#
#   check_quick_start.sh SOURCE_DIR WORK_DIR
set -u
source=$1
work=$2

rm -rf "$work"
mkdir -p "$work/clone"
tar -C "$source" --exclude=./build --exclude=./python/build --exclude=./.git --exclude=./samples -cf - . | tar -C "$work/clone" -xf -
cd "$work/clone" || exit 1

if ! scripts/demo.sh >"$work/demo.log" 2>&1; then
    cat "$work/demo.log" >&2
    echo "FAIL: the demo failed in a fresh copy" >&2
    exit 1
fi

if ! cmake --install build/native --prefix "$work/demo_prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: the tree the demo built does not install" >&2
    exit 1
fi

# The shell block below the README's "**A host of your own**".
awk '/^\*\*A host of your own\*\*/ { found = 1 }
     found && /^```/ { if (inside) exit; inside = 1; next }
     inside' README.md | sed "s|/tmp/tgafilter|$work/prefix|g" >"$work/quick_start.sh"
grep -q "cmake --install" "$work/quick_start.sh" || {
    echo "FAIL: README.md has no quick start \"A host of your own\" that installs" >&2
    exit 1
}

python3 scripts/make-samples.py >/dev/null
if ! sh -e "$work/quick_start.sh" >"$work/quick_start.log" 2>&1; then
    cat "$work/quick_start.log" >&2
    echo "FAIL: the quick start \"A host of your own\" failed after the demo" >&2
    exit 1
fi
[ -s out.tga ] && [ -s out.ppm ] || {
    echo "FAIL: the example host wrote no out.tga and out.ppm" >&2
    exit 1
}
echo "quick start: the demo, then the install and the example host"
