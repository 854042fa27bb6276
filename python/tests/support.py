"""Helpers of the suites: the built tool, the corpus, a small picture."""

import os
import pathlib
import subprocess

import numpy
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
