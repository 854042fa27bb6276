"""What the desktop suites share: the built tool, the files every plug-in
is read against, and what tgatool decode makes of them."""

import os
import pathlib
import subprocess
import sys

import numpy
import pytest
from PIL import Image

TGATOOL = os.environ["TGATOOL"]
CORPUS = pathlib.Path(os.environ["TGAFILTER_CORPUS"])
HERE = pathlib.Path(__file__).parent

DEPTHS = (8, 16, 24, 32)
ORIGINS = ("bottom-left", "top-left", "bottom-right", "top-right")
VARIANTS = [(depth, rle, origin) for depth in DEPTHS for rle in (False, True) for origin in ORIGINS]


def pkg_config_variable(name):
    return subprocess.run(["pkg-config", f"--variable={name}", "gdk-pixbuf-2.0"],
                          capture_output=True, text=True, check=True).stdout.strip()


PIXBUF_PEER = pathlib.Path(pkg_config_variable("gdk_pixbuf_moduledir")) / "libpixbufloader-tga.so"


def loader_cache(folder, loaders):
    """A cache of the loaders for GDK_PIXBUF_MODULE_FILE, listed as
    gdk-pixbuf-query-loaders lists a folder holding them all (by file name),
    as gdk-pixbuf's own folder is listed once they are installed there."""
    modules = folder / "loaders"
    modules.mkdir()
    for loader in loaders:
        (modules / loader.name).symlink_to(loader)
    listed = subprocess.run([pkg_config_variable("gdk_pixbuf_query_loaders")],
                            env={**os.environ, "GDK_PIXBUF_MODULEDIR": str(modules)},
                            capture_output=True, text=True, check=True)
    cache = folder / "loaders.cache"
    cache.write_text(listed.stdout)
    return cache


def need(present, reason):
    """Skips for want of what the test needs, except under CI=true, where
    the test command has installed everything."""
    if present:
        return
    if os.environ.get("CI") == "true":
        pytest.fail(f"{reason}, which the test command installs")
    pytest.skip(reason)


def corpus_files():
    return sorted(CORPUS.glob("*/*.tga")) if CORPUS.is_dir() else []


def variant_name(depth, rle, origin):
    return f"variant_{depth}_{'rle' if rle else 'raw'}_{origin}.tga"


def file_cases():
    """Every corpus file and every variant tgatool encode writes, as
    pytest parameters named for the file."""
    cases = [pytest.param(path, id=f"{path.parent.name}/{path.name}") for path in corpus_files()]
    names = [variant_name(*variant) for variant in VARIANTS]
    return cases + [pytest.param(name, id=name) for name in names]


def run_tool(*arguments, check=True):
    return subprocess.run([TGATOOL, *map(str, arguments)], capture_output=True, text=True,
                          check=check)


class Files:
    """The files of file_cases() on disk, with tgatool's picture of each."""

    def __init__(self, folder):
        self.folder = folder
        self.source = CORPUS / "gimp" / "200x32_rgba.png"

    def path(self, case):
        if isinstance(case, pathlib.Path):
            return case
        path = self.folder / case
        if not path.exists():
            need(self.source.exists(), f"no corpus picture {self.source} to encode")
            _, depth, compression, origin = path.stem.split("_")
            rle = ["--rle"] if compression == "rle" else []
            run_tool("encode", "--depth", depth, *rle, "--origin", origin, self.source, path)
        return path

    def decoded(self, case):
        """tgatool decode's RGBA array of the file, None when it refuses it."""
        path = self.path(case)
        png = self.folder / (path.name + ".png")
        if not png.exists() and run_tool("decode", path, png, check=False).returncode != 0:
            return None
        return png_picture(png)


def png_picture(path):
    with Image.open(path) as image:
        return numpy.asarray(image.convert("RGBA"))


def probe(toolkit, path, **environment):
    """read_probe.py's report of reading path through toolkit in a fresh process."""
    completed = subprocess.run([sys.executable, HERE / "read_probe.py", toolkit, str(path)],
                               capture_output=True, text=True, env={**os.environ, **environment})
    assert completed.returncode == 0, completed.stderr
    report = dict(line.split("=", 1) for line in completed.stdout.splitlines())
    report["log"] = completed.stderr
    return report


def header(width, height, depth=32, image_type=2, descriptor=0x28):
    """An 18-byte TGA header."""
    return bytes([0, 0, image_type, 0, 0, 0, 0, 0, 0, 0, 0, 0]) + width.to_bytes(2, "little") + \
        height.to_bytes(2, "little") + bytes([depth, descriptor])


def hostile_file(folder):
    """A 100-byte file whose header asks for 16000 x 16000 pixels of 32 bits."""
    path = folder / "hostile.tga"
    path.write_bytes(header(16000, 16000).ljust(100, b"\x7f"))
    return path
