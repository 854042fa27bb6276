#!/bin/sh
# Fails when a tracked C or C++ file differs from what the project's
# .clang-format makes of it, and names the files; `clang-format -i FILE`
# mends one.
#
#   check_format.sh SOURCE_DIR
set -u
cd "$1" || exit 1
command -v clang-format >/dev/null || { echo "FAIL: clang-format is not installed" >&2; exit 1; }
files=$(git ls-files '*.c' '*.cpp' '*.h')
[ -n "$files" ] || { echo "FAIL: no tracked C or C++ files under $1" >&2; exit 1; }
# shellcheck disable=SC2086
drift=$(clang-format --dry-run -Werror $files 2>&1 >/dev/null |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
if [ -n "$drift" ]; then
    echo "FAIL: these files differ from .clang-format (clang-format -i mends them):" >&2
    echo "$drift" >&2
    exit 1
fi
echo "$(echo "$files" | wc -l) files as .clang-format lays them out"
