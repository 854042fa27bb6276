#!/usr/bin/env python3
"""Writes the small TGA and PNG files the documentation's examples run on.

    scripts/make-samples.py [FOLDER]      (default: samples/ in the clone)

Every file is made byte by byte here, with Python's standard library only, so
that each one shows exactly what its example is about: an extension area and
an image ID, run-length packets, alpha, a 15-bit colour map, and the faults
`tgatool check` reports. The same bytes come out on every run.
"""

import pathlib
import struct
import sys
import zlib

WIDTH, HEIGHT = 64, 48
SIGNATURE = b"TRUEVISION-XFILE.\0"

TRUE_COLOUR, GREY, COLOUR_MAPPED = 2, 3, 1
RUN_LENGTH = 8  # added to an image type
TOP_FIRST = 0x20


def gradient(x, y):
    """Red across in steps of 4 pixels, green down, blue in eight bands:
    runs in every row."""
    return ((x // 4) * 17, y * 255 // (HEIGHT - 1), (x // 8) * 36)


def alpha_ramp(x, y):
    return x * 255 // (WIDTH - 1)


def header(image_type, depth, descriptor, *, id_length=0, colour_map=(0, 0, 0), y_origin=0):
    first, length, entry_bits = colour_map
    return struct.pack("<BBBHHBHHHHBB", id_length, 1 if length else 0, image_type, first, length,
                       entry_bits, 0, y_origin, WIDTH, HEIGHT, depth, descriptor)


def text(value, size):
    return value.encode("ascii").ljust(size, b"\0")


def extension_area(attributes_type, comment):
    comment_lines = b"".join(text(line, 81) for line in (comment + ["", "", "", ""])[:4])
    area = (struct.pack("<H", 495) + text("The tgafilter authors", 41) + comment_lines +
            struct.pack("<6H", 5, 1, 2024, 12, 0, 0) + text("samples", 41) +
            struct.pack("<3H", 0, 0, 0) + text("make-samples.py", 41) + struct.pack("<H", 100) +
            b" " + struct.pack("<I", 0) + struct.pack("<4H", 0, 0, 0, 0) +
            struct.pack("<3I", 0, 0, 0) + bytes([attributes_type]))
    assert len(area) == 495
    return area


def with_footer(body, area):
    """The file with its extension area and the TGA 2.0 footer pointing at it."""
    return body + area + struct.pack("<II", len(body), 0) + SIGNATURE


def stored_rows(pixel, top_first=False):
    """The rows as the file stores them: bottom row first unless top_first."""
    rows = range(HEIGHT) if top_first else range(HEIGHT - 1, -1, -1)
    return [[pixel(x, y) for x in range(WIDTH)] for y in rows]


def run_length(rows):
    """Run-length packets of up to 128 pixels, none reaching past its row."""
    packets = bytearray()
    for row in rows:
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and run < 128 and row[x + run] == row[x]:
                run += 1
            if run > 1:
                packets += bytes([0x80 | (run - 1)]) + row[x]
                x += run
                continue
            literal = 1
            while (x + literal < len(row) and literal < 128 and
                   row[x + literal] != row[x + literal - 1]):
                literal += 1
            packets += bytes([literal - 1]) + b"".join(row[x:x + literal])
            x += literal
    return bytes(packets)


def bgr(pixel):
    red, green, blue = pixel
    return bytes([blue, green, red])


def bgra(pixel, alpha):
    return bgr(pixel) + bytes([alpha])


def five_bit(pixel, attribute_bit=1):
    red, green, blue = (channel >> 3 for channel in pixel)
    return struct.pack("<H", attribute_bit << 15 | red << 10 | green << 5 | blue)


def raw(rows):
    return b"".join(b"".join(row) for row in rows)


IMAGE_ID = b"tgafilter sample"


def gradient24():
    """24-bit, uncompressed, bottom-left, TGA 1.0: nothing behind the pixels."""
    return header(TRUE_COLOUR, 24, 0) + raw(stored_rows(lambda x, y: bgr(gradient(x, y))))


def gradient24_rle():
    """24-bit run-length with an image ID and an extension area."""
    body = (header(TRUE_COLOUR + RUN_LENGTH, 24, 0, id_length=len(IMAGE_ID)) + IMAGE_ID +
            run_length(stored_rows(lambda x, y: bgr(gradient(x, y)))))
    return with_footer(body, extension_area(0, ["A run-length sample"]))


def gradient16():
    """16-bit 5-5-5 with its attribute bit set, an image ID and an extension
    area that calls the attribute bits undefined data to be kept."""
    body = (header(TRUE_COLOUR, 16, 1, id_length=len(IMAGE_ID)) + IMAGE_ID +
            raw(stored_rows(lambda x, y: five_bit(gradient(x, y)))))
    return with_footer(body, extension_area(2, ["A 16-bit sample"]))


def alpha32_top_left():
    """32-bit run-length, top-left, alpha fading in from the left."""
    rows = stored_rows(lambda x, y: bgra(gradient(x, y), alpha_ramp(x, y)), top_first=True)
    body = header(TRUE_COLOUR + RUN_LENGTH, 32, TOP_FIRST | 8) + run_length(rows)
    return with_footer(body, extension_area(3, ["Alpha fading in from the left"]))


def grey8():
    return header(GREY, 8, 0) + raw(stored_rows(lambda x, y: bytes([sum(gradient(x, y)) // 3])))


def colour_map15():
    """8-bit indices into a map of 16 entries of 15 bits each."""
    entries = [five_bit((i * 17, 255 - i * 17, (i % 4) * 85), attribute_bit=0) for i in range(16)]
    return (header(COLOUR_MAPPED, 8, 0, colour_map=(0, 16, 15)) + b"".join(entries) +
            raw(stored_rows(lambda x, y: bytes([(x // 4) % 16]))))


def five_bit_alpha16():
    """16-bit pixels whose attribute bit is 0 on the left half, with the
    header declaring one attribute bit: some readers show that half clear."""
    return header(TRUE_COLOUR, 16, 1) + raw(
        stored_rows(lambda x, y: five_bit(gradient(x, y), attribute_bit=int(x >= WIDTH // 2))))


def rle_across_rows():
    """Run-length packets of 96 pixels in rows of 64: every other packet
    starts in one row and ends in the next."""
    run = 96
    packets = b"".join(bytes([0x80 | (run - 1)]) + bgr(gradient(0, i * HEIGHT * 2 // 64))
                       for i in range(WIDTH * HEIGHT // run))
    return header(TRUE_COLOUR + RUN_LENGTH, 24, 0) + packets


def origin_y():
    """Top-left, with the picture's height written as its y origin."""
    rows = stored_rows(lambda x, y: bgr(gradient(x, y)), top_first=True)
    return header(TRUE_COLOUR, 24, TOP_FIRST, y_origin=HEIGHT) + raw(rows)


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def alpha32_png():
    """The alpha sample as an 8-bit RGBA PNG."""
    rows = b"".join(b"\0" + b"".join(bytes(gradient(x, y)) + bytes([alpha_ramp(x, y)])
                                     for x in range(WIDTH)) for y in range(HEIGHT))
    return (b"\x89PNG\r\n\x1a\n" +
            png_chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)) +
            png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b""))


SAMPLES = {
    "gradient24.tga": gradient24,
    "gradient24_rle.tga": gradient24_rle,
    "gradient16.tga": gradient16,
    "alpha32_top_left.tga": alpha32_top_left,
    "grey8.tga": grey8,
    "colour_map15.tga": colour_map15,
    "five_bit_alpha16.tga": five_bit_alpha16,
    "rle_across_rows.tga": rle_across_rows,
    "origin_y.tga": origin_y,
    "alpha32.png": alpha32_png,
}


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          pathlib.Path(__file__).resolve().parent.parent / "samples")
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SAMPLES.items():
        (folder / name).write_bytes(make())
    print(f"{len(SAMPLES)} samples in {folder}")


if __name__ == "__main__":
    main()
