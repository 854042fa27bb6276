#!/usr/bin/env bash
# Builds the native tree and shows the module at work. It draws a test card
# (colour bars, gradients, an alpha ramp, fine lines, small text), writes it
# through fltSave at 8, 16, 24 and 32 bits, raw and run-length, in each of
# the four origins, describes every file with `tgatool info`, reads every
# one back through fltLoad, and lays the 32 pictures out on one contact
# sheet, over a checkerboard so that alpha shows. Then it writes the samples
# the documentation's examples run on and decodes a few of them.
#
# TGATOOL=path/to/tgatool skips the build and uses that tool instead; a
# Windows build of it (TGATOOL=build/win32/bin/tgatool.exe) runs through
# Wine, or through the command WINE names (build/win32/wine-run, say);
# DEMO_OUT=dir puts the files there instead of build/demo. The last line
# printed is the path of the contact sheet.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${TGATOOL:-}" ]; then
  scripts/install-deps.sh demo
  # The tool alone: the suites and the benchmark need the test command's packages.
  cmake --preset native -DBUILD_TESTING=OFF -DTGAFILTER_BENCH=OFF >/dev/null
  cmake --build --preset native --target tgatool >/dev/null
  TGATOOL=build/native/bin/tgatool
fi
out=${DEMO_OUT:-build/demo}
tgatool() {
  if [[ $TGATOOL == *.exe ]]; then
    WINEDEBUG=${WINEDEBUG:--all} "${WINE:-wine}" "$TGATOOL" "$@"
  else
    "$TGATOOL" "$@"
  fi
}
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
depths=(8 16 24 32)
compressions=(raw rle)
origins=(bottom-left top-left bottom-right top-right)
if [ ! -f "$font" ]; then
  echo "demo: the labels need $font (Debian's fonts-dejavu-core, which scripts/install-deps.sh installs)" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out/variants"

# 256 x 256, from the top: eight colour bars, a grey ramp, a red-to-blue
# ramp, orange fading from transparent to opaque, 1-pixel lines (vertical,
# horizontal, diagonal) and small text marking where top left is.
draw_test_card() {
  local vertical="" horizontal="" diagonal="" x y d
  for x in $(seq 0 2 84); do vertical+="line $x,0 $x,47 "; done
  for y in $(seq 0 2 46); do horizontal+="line 0,$y 85,$y "; done
  for d in $(seq 0 4 132); do diagonal+="line $d,0 $((d - 48)),47 "; done
  local lines=(+antialias -stroke white -strokewidth 1)
  convert \
    \( -size 32x64 xc:white xc:yellow xc:cyan xc:lime xc:magenta xc:red xc:blue xc:black +append \) \
    \( -size 32x256 gradient:white-black -rotate 90 \) \
    \( -size 32x256 gradient:'#ff0000'-'#0000ff' -rotate 90 \) \
    \( -size 256x32 xc:orange \( -size 32x256 gradient:white-black -rotate 90 \) \
       -alpha off -compose CopyOpacity -composite \) \
    \( \( -size 86x48 xc:black "${lines[@]}" -draw "$vertical" \) \
       \( -size 86x48 xc:black "${lines[@]}" -draw "$horizontal" \) \
       \( -size 84x48 xc:black "${lines[@]}" -draw "$diagonal" \) +append \) \
    \( -size 256x48 xc:'#202060' +antialias -fill white -font "$font" -pointsize 10 \
       -annotate +4+12 'tgafilter 0123456789 ~!@#$%' -annotate +4+26 'The quick brown fox jumps' \
       -fill yellow -annotate +4+40 'top left' -annotate +200+40 'right' \) \
    -compose Over -append +repage -depth 8 -define png:color-type=6 "$1"
}

card=$out/test_card.png
draw_test_card "$card"
echo "== Test card: $card (256 x 256, with an alpha ramp)"

echo
echo "== Writing it through fltSave in every variant, and reading each back through fltLoad"
tiles=()
for origin in "${origins[@]}"; do
  for depth in "${depths[@]}"; do
    for compression in "${compressions[@]}"; do
      name=${depth}bit_${compression}_${origin}
      rle=()
      [ "$compression" = rle ] && rle=(--rle)
      tgatool encode --depth "$depth" "${rle[@]}" --origin "$origin" "$card" \
        "$out/variants/$name.tga" 2>"$out/variants/$name.encode.txt"
      tgatool info "$out/variants/$name.tga" >"$out/variants/$name.info.txt"
      tgatool decode "$out/variants/$name.tga" "$out/variants/$name.png"
      # info's one line for the file, named without its folder.
      line=$(tgatool info --short "$out/variants/$name.tga")
      echo "${line#"$out/variants/"}"
      # Over a checkerboard, so that what is transparent shows.
      convert \( -size 256x256 tile:pattern:checkerboard \) "$out/variants/$name.png" \
        -compose Over -composite "$out/variants/$name.tile.png"
      tiles+=(-label "$depth bits $compression\n$origin" "$out/variants/$name.tile.png")
    done
  done
done

echo
echo "== What tgatool info says about one of them: 32bit_rle_top-right.tga"
cat "$out/variants/32bit_rle_top-right.info.txt"

sheet=$out/contact_sheet.png
montage -font "$font" -pointsize 13 -background '#d8d8d8' -title "The test card through fltSave and back through fltLoad" \
  "${tiles[@]}" -tile 8x4 -geometry +6+6 -depth 8 "$sheet"

echo
echo "== Decoding samples of other kinds (scripts/make-samples.py)"
scripts/make-samples.py "$out/samples" >/dev/null
mkdir -p "$out/samples/decoded"
decode() {  # sample, what it is
  local name
  name=$(basename "$1" .tga)
  tgatool decode "$out/samples/$1" "$out/samples/decoded/$name.png"
  echo "decoded $1 ($2) -> $out/samples/decoded/$name.png"
}
decode gradient24_rle.tga "24-bit, run-length, bottom-left, with an extension area"
decode colour_map15.tga "colour-mapped, 15-bit map entries"
decode alpha32_top_left.tga "32-bit with alpha, run-length, top-left"
decode gradient16.tga "16-bit 5-5-5, its attribute bit not taken as alpha"

echo
echo "Contact sheet of the 32 variants:"
realpath "$sheet"
