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
