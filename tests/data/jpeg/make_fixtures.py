#!/usr/bin/env python3
"""Writes the JPEG fixtures of the host's and the tool's JPEG tests, and
beside each picture Pillow's reading of it, turned upright as its EXIF
orientation says: the pictures the host must read within 2 a channel.

    make_fixtures.py   (in this folder; the files are kept in the tree)
"""
from PIL import Image, ImageOps

WIDTH, HEIGHT = 40, 24  # not whole blocks of 16, so partial blocks are decoded too


def picture():
    image = Image.new("RGB", (WIDTH, HEIGHT))
    for y in range(HEIGHT):
        for x in range(WIDTH):
            edge = 255 if (x // 8 + y // 8) % 2 else 0
            image.putpixel((x, y), (x * 6, y * 10, edge))
    return image


# Colour at full resolution (4:4:4): decoders spread subsampled colour in
# their own ways, and then differ by far more than their IDCTs do.
def save_with_reading(name, image, **options):
    image.save(name + ".jpg", quality=90, subsampling=0, **options)
    ImageOps.exif_transpose(Image.open(name + ".jpg")).convert("RGB").save(name + ".png")


def main():
    image = picture()
    save_with_reading("baseline", image)
    save_with_reading("progressive", image, progressive=True)
    exif = Image.Exif()
    exif[0x0112] = 6  # stored turned: shown a quarter turn clockwise
    save_with_reading("turned", image, exif=exif.tobytes())
    save_with_reading("grey", image.convert("L"))
    image.convert("CMYK").save("cmyk.jpg", quality=90, subsampling=0)
    # The same frame declared 12-bit: its header is refused before any data.
    data = bytearray(open("baseline.jpg", "rb").read())
    frame = data.index(b"\xff\xc0")
    data[frame + 4] = 12
    open("twelve_bit.jpg", "wb").write(bytes(data))


if __name__ == "__main__":
    main()
