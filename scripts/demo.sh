#!/usr/bin/env bash
# Builds the native tree and shows the module at work on the corpus of TGA
# files written by other programs: describes one, decodes a few to PNG,
# encodes one back at another depth, run-length encoded, and decodes that.
# TGATOOL=path/to/tgatool skips the build and uses that tool instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${TGATOOL:-}" ]; then
  scripts/install-deps.sh
  cmake --preset native >/dev/null
  cmake --build --preset native >/dev/null
  TGATOOL=build/native/bin/tgatool
fi
corpus=../shared/corpus
out=build/demo
if [ ! -f "$corpus/README.md" ]; then
  echo "demo: the TGA corpus is not at $corpus" >&2
  exit 1
fi
mkdir -p "$out"

echo "== What fltInfo reports about conformance/ctc24.tga"
"$TGATOOL" info "$corpus/conformance/ctc24.tga"

echo
echo "== Decoding through fltLoad into $out/"
decode() {  # corpus file, what it is
  local name
  name=$(basename "$1" .tga)
  "$TGATOOL" decode "$corpus/$1" "$out/$name.png"
  echo "decoded $1 ($2) -> $out/$name.png"
}
decode conformance/ctc24.tga "24-bit, run-length, bottom-left"
decode conformance/cmap_offset.tga "colour-mapped, map starting at entry 39, top-left"
decode gimp/200x32_rgba_tl_raw.tga "32-bit with alpha, top-left"
decode conformance/bottom_right.tga "32-bit, run-length, rows right to left"

echo
echo "== Encoding through fltSave, and reading the result back"
"$TGATOOL" encode "$out/ctc24.png" "$out/ctc24_16bit_rle.tga" --depth 16 --rle
echo "encoded $out/ctc24.png -> $out/ctc24_16bit_rle.tga (16 bits, run-length)"
"$TGATOOL" info "$out/ctc24_16bit_rle.tga" | sed -n 's/^\(format\|bits per pixel\|compression\):/  &/p'
"$TGATOOL" decode "$out/ctc24_16bit_rle.tga" "$out/ctc24_16bit_rle.png"
echo "decoded $out/ctc24_16bit_rle.tga -> $out/ctc24_16bit_rle.png"
"$TGATOOL" encode "$out/200x32_rgba_tl_raw.png" "$out/200x32_8bit_rle.tga" --depth 8 --rle
"$TGATOOL" decode "$out/200x32_8bit_rle.tga" "$out/200x32_8bit_rle.png"
echo "encoded $out/200x32_rgba_tl_raw.png at 8 bits with a 256-colour palette, run-length, and decoded it"

echo
echo "Done: the PNG files in $out/ show what the module read and wrote."
