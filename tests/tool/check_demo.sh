#!/bin/sh
# Runs scripts/demo.sh with a built tgatool and checks what it made: the
# contact sheet it names on its last line, and every variant decoded back to
# the test card's size. Variants of 24 and 32 bits give back the card's
# colours exactly, 16-bit ones within the rounding of 5-bit channels, and
# 32-bit ones its alpha too.
#
#   check_demo.sh TGATOOL OUT_DIR
set -u
tool=$1
out=$2
here=$(dirname "$0")

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! TGATOOL=$tool DEMO_OUT=$out "$here/../../scripts/demo.sh" >"$out.log" 2>&1; then
    cat "$out.log" >&2
    echo "FAIL: the demo failed" >&2
    exit 1
fi

sheet=$(tail -n 1 "$out.log")
size=$(identify -format '%w %h' "$sheet" 2>/dev/null) || size="0 0"
set -- $size
[ "$1" -ge 2048 ] && [ "$2" -ge 1024 ] || fail "contact sheet '$sheet' is $1 x $2, not 8 x 4 tiles of 256"

card=$out/test_card.png
variants=0
for origin in bottom-left top-left bottom-right top-right; do
    for depth in 8 16 24 32; do
        for compression in raw rle; do
            decoded=$out/variants/${depth}bit_${compression}_${origin}.png
            variants=$((variants + 1))
            if [ "$(identify -format '%wx%h' "$decoded" 2>/dev/null)" != 256x256 ]; then
                fail "$decoded is not a 256 x 256 picture"
                continue
            fi
            case $depth in
                8) continue ;;
                16) fuzz=2% ;;
                *) fuzz=0 ;;
            esac
            differing=$(compare -fuzz "$fuzz" -metric AE \( "$card" -alpha off \) \
                        \( "$decoded" -alpha off \) null: 2>&1)
            [ "$differing" = 0 ] || fail "$decoded: $differing pixels differ from the card"
            if [ "$depth" = 32 ]; then
                differing=$(compare -metric AE "$card" "$decoded" null: 2>&1)
                [ "$differing" = 0 ] || fail "$decoded: $differing pixels differ in alpha from the card"
            fi
        done
    done
done
[ "$variants" -eq 32 ] || fail "$variants variants checked"

[ "$failures" -eq 0 ] || exit 1
echo "demo: contact sheet $sheet ($1 x $2), 32 variants decoded"
