"""Helpers of the suites: the built tool, the corpus, a small picture."""

import os
import pathlib
import subprocess

import numpy
import pytest
from PIL import Image

TGATOOL = os.environ["TGATOOL"]
CORPUS = pathlib.Path(os.environ.get("TGAFILTER_CORPUS", "../shared/corpus"))

DEPTHS = (8, 16, 24, 32)
ORIGINS = ("bottom-left", "top-left", "bottom-right", "top-right")


def corpus_files():
    """Every TGA file of the corpus; none when the corpus is not there."""
    return sorted(CORPUS.glob("*/*.tga")) if CORPUS.is_dir() else []


def file_id(path):
    # Without the corpus pytest asks the id of an empty parameter set's
    # placeholder, which is no path, and skips the test.
    if not isinstance(path, pathlib.Path):
        return str(path)
    return f"{path.parent.name}/{path.name}"


def run_tool(*arguments, check=True):
    return subprocess.run([TGATOOL, *map(str, arguments)], capture_output=True, text=True,
                          check=check)


def tool_message(completed):
    """tgatool's one line on standard error, without "tgatool: "."""
    lines = completed.stderr.splitlines()
    assert len(lines) == 1, completed.stderr
    return lines[0].removeprefix("tgatool: ")


def png_picture(path):
    with Image.open(path) as image:
        return numpy.asarray(image.convert("RGBA"))


def tool_picture(tga, folder):
    """What tgatool decode makes of a file, as an RGBA array."""
    png = folder / "tool.png"
    run_tool("decode", tga, png)
    return png_picture(png)


def save_png(array, path):
    Image.fromarray(array).save(path)
    return path


def make_card(height=7, width=5):
    """An RGBA picture with every channel varying, alpha included."""
    y, x = numpy.mgrid[0:height, 0:width]
    channels = [x * 50, y * 30, (x + y) * 20, 255 - x * y * 7]
    return numpy.stack(channels, axis=2).astype(numpy.uint8)


def reference_of(tga):
    """GIMP's W x H_mode_origin_compression.tga is pictured by W x H_mode.png,
    every other NAME.tga by NAME.tga.png; None when there is no reference."""
    if tga.parent.name == "gimp":
        reference = tga.with_name("_".join(tga.stem.split("_")[:2]) + ".png")
    else:
        reference = tga.with_name(tga.name + ".png")
    return reference if reference.exists() else None


def referenced_corpus_files():
    return [tga for tga in corpus_files() if reference_of(tga)]


def channel_tolerance(tga):
    """5-bit channels, of 16-bit pixels or of 15- and 16-bit colour-map
    entries, are scaled to 8 bits differently by different readers."""
    header = tga.read_bytes()[:18]
    five_bit_map = header[1] == 1 and header[16] <= 8 and header[7] in (15, 16)
    return 7 if header[16] == 16 or five_bit_map else 0


def shown_reference(tga):
    """The reference as a host shows it: utc32.tga declares its alpha bytes
    undefined (attributes type 2) and they are 0 everywhere, so it is shown
    opaque; its reference is transparent."""
    picture = png_picture(reference_of(tga)).copy()
    if tga.name == "utc32.tga":
        picture[:, :, 3] = 255
    return picture


def assert_close(actual, expected, tolerance):
    assert actual.shape == expected.shape
    difference = numpy.abs(actual.astype(int) - expected.astype(int))
    assert difference[:, :, :3].max(initial=0) <= tolerance
    assert difference[:, :, 3].max(initial=0) == 0


def differs(actual, expected, tolerance):
    try:
        assert_close(actual, expected, tolerance)
    except AssertionError:
        return True
    return False


FOOTER_BYTES = 26
STAMP_OFFSET = 367  # the extension area's date and time: six 16-bit words
STAMP_BYTES = 12


def without_stamp(tga):
    """The file's bytes with the extension area's time of writing zeroed, so
    that files written in different seconds compare."""
    data = bytearray(tga)
    if data.endswith(b"TRUEVISION-XFILE.\0"):
        extension = int.from_bytes(data[-FOOTER_BYTES:-FOOTER_BYTES + 4], "little")
        if extension:
            stamp = extension + STAMP_OFFSET
            data[stamp:stamp + STAMP_BYTES] = bytes(STAMP_BYTES)
    return bytes(data)


ALPHA_TABLE = pathlib.Path(os.environ["TGAFILTER_SOURCE"]) / "tests" / "data" / "alpha_table.txt"
ALPHA_CHOICES = ("auto", "declared", "keep", "opaque")
# The crafted pixels are grey, under each row's alpha bytes (see the table).
CRAFTED_GREYS = (200, 64, 32, 0)
CRAFTED_ALPHAS = {  # the stored alpha bytes, and the greys made straight by them
    "varying": ((255, 128, 64, 0), (200, 128, 128, 0)),
    "zero": ((0, 0, 0, 0), (0, 0, 0, 0)),
    "opaque": ((255, 255, 255, 255), CRAFTED_GREYS),
}


class AlphaRow:
    """One row of tests/data/alpha_table.txt, which the C++ suites read too."""

    def __init__(self, line):
        bits, extension, self.alpha, *shown, check = line.split()
        self.attribute_bits = int(bits)
        self.attributes_type = None if extension == "none" else int(extension)
        self.shown = dict(zip(ALPHA_CHOICES, shown))
        self.check_codes = set() if check == "-" else set(check.split(","))

    def name(self, depth):
        extension = "none" if self.attributes_type is None else f"type{self.attributes_type}"
        return f"{depth}_bits{self.attribute_bits}_{extension}_{self.alpha}"

    def file(self, depth):
        """The 2 x 2 top-left file, 32-bit true colour or 16-bit grey."""
        alphas = CRAFTED_ALPHAS[self.alpha][0]
        image_type = 2 if depth == 32 else 3
        header = bytes([0, 0, image_type]) + bytes(9) + (2).to_bytes(2, "little") * 2
        header += bytes([depth, 0x20 | self.attribute_bits])
        pixels = bytes(byte for grey, alpha in zip(CRAFTED_GREYS, alphas)
                       for byte in ((grey, grey, grey, alpha) if depth == 32 else (grey, alpha)))
        tga = header + pixels
        return tga if self.attributes_type is None else with_attributes_type(tga,
                                                                              self.attributes_type)

    def picture(self, choice):
        """The 2 x 2 RGBA picture the choice shows."""
        stored, straight = CRAFTED_ALPHAS[self.alpha]
        shown = self.shown[choice]
        greys = straight if shown == "straight" else CRAFTED_GREYS
        alphas = (255,) * 4 if shown == "opaque" else stored
        return numpy.array([(grey, grey, grey, alpha) for grey, alpha in zip(greys, alphas)],
                           numpy.uint8).reshape(2, 2, 4)


def alpha_table():
    lines = ALPHA_TABLE.read_text().splitlines()
    return [AlphaRow(line) for line in lines if line and not line.startswith("#")]


def crafted_alpha_files():
    """(row, depth) for every crafted file, with an id for each."""
    return [pytest.param(row, depth, id=row.name(depth))
            for row in alpha_table() for depth in (32, 16)]


def with_attributes_type(tga, attributes_type):
    """The file with a TGA 2.0 extension area giving the attributes type, and the footer."""
    extension = bytearray(495)
    extension[0:2] = (495).to_bytes(2, "little")
    extension[494] = attributes_type
    footer = len(tga).to_bytes(4, "little") + bytes(4) + b"TRUEVISION-XFILE.\0"
    return bytes(tga) + bytes(extension) + footer
