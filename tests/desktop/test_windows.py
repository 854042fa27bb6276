"""Real windows under Xvfb: a Qt window and a GTK window each show a TGA
file through the plug-ins, and a screenshot of the X display holds
tgatool's picture of the file, pixel for pixel."""

import os
import pathlib
import shutil
import subprocess
import sys

import numpy
import pytest
from PIL import Image

from support import HERE, PIXBUF_PEER, Files, loader_cache, need, png_picture

# Opaque files, so that what the window shows is the picture itself: a
# bottom-right 16-bit one and a run-length colour-mapped one.
CASES = ["variant_16_rle_bottom-right.tga", "variant_8_rle_top-right.tga"]


@pytest.fixture(scope="module")
def display():
    xvfb = shutil.which("Xvfb")
    need(xvfb, "Xvfb is not installed")
    need(shutil.which("import"), "ImageMagick's import is not installed")
    read, write = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(write), "-screen", "0", "640x480x24",
                               "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as told:
        number = told.readline().strip()
    yield f":{number}"
    server.terminate()
    server.wait()


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    return Files(tmp_path_factory.mktemp("files"))


def screenshot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", str(path)], check=True)
    return png_picture(path)


@pytest.mark.parametrize("toolkit", ["qt5", "qt6", "gtk3"])
@pytest.mark.parametrize("case", CASES)
def test_a_window_shows_tgatools_picture(display, files, tmp_path, toolkit, case):
    environment = {**os.environ, "DISPLAY": display, "GDK_BACKEND": "x11"}
    environment.pop("QT_QPA_PLATFORM", None)
    if toolkit == "gtk3":
        loader = pathlib.Path(os.environ["TGADESKTOP_PIXBUF_LOADER"])
        peers = [PIXBUF_PEER] if PIXBUF_PEER.exists() else []
        environment["GDK_PIXBUF_MODULE_FILE"] = str(loader_cache(tmp_path, [loader] + peers))
    else:
        environment["QT_PLUGIN_PATH"] = os.environ[f"TGADESKTOP_{toolkit.upper()}_PLUGINS"]
    expected = files.decoded(case)
    assert (expected[:, :, 3] == 255).all()
    window = subprocess.Popen([sys.executable, HERE / "show_window.py", toolkit,
                               str(files.path(case))], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True, env=environment)
    try:
        assert window.stdout.readline().strip() == "shown"
        shown = screenshot(display, tmp_path / "screen.png")
    finally:
        window.stdin.close()
        window.wait(timeout=30)
    height, width, _ = expected.shape
    assert numpy.array_equal(shown[:height, :width], expected)
