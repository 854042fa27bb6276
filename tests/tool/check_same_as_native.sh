#!/bin/sh
# The Windows tool against the native one, on the build machine: every TGA
# of the corpus and every variant the native tool writes decode to the same
# pixels (the PNG bytes may differ), and PNG files of every kind ImageMagick
# writes (8 and 16 bits, grey, grey and alpha, palettes with tRNS, RGB,
# RGBA, interlaced) encode to the same TGA bytes. Pixels are compared as the
# 32-bit top-left TGA files the native tool makes of each PNG. Files are
# compared as bare TGA 1.0 (--tga1), whose bytes hold no time of writing;
# with the extension area they are compared by size.
#
#   check_same_as_native.sh NATIVE_TGATOOL WINDOWS_TGATOOL WINE CORPUS OUT_DIR
set -u
native=$1
windows=$2
wine=$3
corpus=$4
out=$5

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
win() { WINEDEBUG=-all "$wine" "$windows" "$@"; }

rm -rf "$out"
mkdir -p "$out/variants" "$out/kinds"

# The pixels of a PNG, as bytes to compare.
pixels() { "$native" encode --tga1 --depth 32 --origin top-left "$1" "$2" 2>/dev/null; }

# Both tools decode $1; the same status, and the same pixels when they succeed.
same_decode() {
    name=$out/$(echo "$1" | tr '/' '_')
    "$native" decode "$1" "$name.native.png" 2>"$name.native.err"
    native_status=$?
    win decode "$1" "$name.windows.png" 2>"$name.windows.err"
    windows_status=$?
    if [ "$native_status" != "$windows_status" ]; then
        fail "$1: status $native_status natively, $windows_status on Windows"
        return
    fi
    [ "$native_status" = 0 ] || return
    pixels "$name.native.png" "$name.native.tga" && pixels "$name.windows.png" "$name.windows.tga" ||
        { fail "$1: a decoded PNG cannot be read back"; return; }
    cmp -s "$name.native.tga" "$name.windows.tga" || fail "$1: the pictures differ"
    decoded=$((decoded + 1))
}

# Both tools encode the PNG $1 with the options that follow; the same bytes.
same_encode() {
    png=$1
    shift
    name=$out/kinds/$(basename "$png" .png)$(echo "$*" | tr -d ' -')
    for form in --tga1 ""; do
        "$native" encode $form "$@" "$png" "$name.native$form.tga" 2>/dev/null ||
            { fail "$png: the native tool cannot encode it"; return; }
        win encode $form "$@" "$png" "$name.windows$form.tga" 2>/dev/null ||
            { fail "$png: the Windows tool cannot encode it"; return; }
    done
    cmp -s "$name.native--tga1.tga" "$name.windows--tga1.tga" || fail "$png $*: the TGA files differ"
    [ "$(wc -c <"$name.native.tga")" = "$(wc -c <"$name.windows.tga")" ] ||
        fail "$png $*: the TGA 2.0 files differ in size"
    encoded=$((encoded + 1))
}

decoded=0
for tga in $(cd "$corpus" && find . -name '*.tga' | sort); do
    same_decode "$corpus/${tga#./}"
done
[ "$decoded" -gt 30 ] || fail "only $decoded corpus files decoded"

card=$corpus/gimp/200x32_rgba.png
for depth in 8 16 24 32; do
    for origin in bottom-left top-left bottom-right top-right; do
        for rle in "" --rle; do
            variant=$out/variants/${depth}_${origin}${rle}.tga
            "$native" encode --depth "$depth" $rle --origin "$origin" "$card" "$variant" 2>/dev/null ||
                fail "$variant: not written"
            same_decode "$variant"
        done
    done
done

encoded=0
kinds=$out/kinds
convert "$card" PNG32:"$kinds/rgba8.png"
convert "$card" -background '#336699' -alpha remove PNG24:"$kinds/rgb8.png"
convert "$card" -depth 16 PNG64:"$kinds/rgba16.png"
convert "$kinds/rgb8.png" -depth 16 PNG48:"$kinds/rgb16.png"
convert "$card" -colors 64 PNG8:"$kinds/palette_trns.png"
convert "$kinds/rgb8.png" -colorspace Gray -depth 16 -define png:color-type=0 "$kinds/grey16.png"
convert "$kinds/grey16.png" -depth 8 -define png:color-type=0 "$kinds/grey8.png"
convert "$card" -colorspace Gray -depth 8 -define png:color-type=4 "$kinds/grey_alpha8.png"
convert "$card" -colorspace Gray -depth 16 -define png:color-type=4 "$kinds/grey_alpha16.png"
convert "$card" -interlace PNG PNG32:"$kinds/interlaced.png"
for png in "$kinds"/*.png; do
    same_encode "$png"
    same_encode "$png" --depth 32 --rle --origin top-right
done
[ "$encoded" -eq 20 ] || fail "$encoded of 20 PNG encodings compared"

[ "$failures" -eq 0 ] || exit 1
echo "the Windows tool decodes $decoded files to the native tool's pixels and encodes $encoded PNG files to its bytes"
