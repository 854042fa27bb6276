"""The gdk-pixbuf loader, as GTK programs and thumbnailers read through it,
listed in one loader cache with gdk-pixbuf's own TGA loader, as gdk-pixbuf's
own folder lists them once both are installed."""

import os
import pathlib
import shutil
import subprocess
import tempfile

import numpy
import pytest
from PIL import Image

from support import (CORPUS, PIXBUF_PEER, Files, file_cases, header, hostile_file, loader_cache,
                     need, probe)

OUR_LOADER = pathlib.Path(os.environ["TGADESKTOP_PIXBUF_LOADER"])


# gdk-pixbuf reads its cache once, when the process first needs a loader.
CACHE_FOLDER = pathlib.Path(tempfile.mkdtemp(prefix="pixbuf-loaders-"))
os.environ["GDK_PIXBUF_MODULE_FILE"] = str(
    loader_cache(CACHE_FOLDER, [OUR_LOADER] + ([PIXBUF_PEER] if PIXBUF_PEER.exists() else [])))

import gi  # noqa: E402

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib  # noqa: E402


def teardown_module():
    shutil.rmtree(CACHE_FOLDER)


def rgba_array(pixbuf):
    channels = pixbuf.get_n_channels()
    rows = numpy.frombuffer(pixbuf.get_pixels(), numpy.uint8)
    width, height, stride = pixbuf.get_width(), pixbuf.get_height(), pixbuf.get_rowstride()
    rows = numpy.pad(rows, (0, stride * height - rows.size)).reshape(height, stride)
    pixels = rows[:, :width * channels].reshape(height, width, channels)
    if channels == 4:
        return pixels
    return numpy.dstack([pixels, numpy.full((height, width), 255, numpy.uint8)])


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    return Files(tmp_path_factory.mktemp("files"))


@pytest.mark.parametrize("case", file_cases())
def test_reads_every_file_as_tgatool_decodes_it(files, case):
    path = str(files.path(case))
    expected = files.decoded(case)
    if expected is None:
        with pytest.raises(GLib.Error):
            GdkPixbuf.Pixbuf.new_from_file(path)
        return
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
    assert pixbuf.get_has_alpha() == bool((expected[:, :, 3] < 255).any())
    assert numpy.array_equal(rgba_array(pixbuf), expected)


def test_gdk_pixbuf_takes_this_loader_with_its_own_installed(files):
    need(PIXBUF_PEER.exists(), f"gdk-pixbuf's own TGA loader is not installed at {PIXBUF_PEER}")
    picture_format, width, height = GdkPixbuf.Pixbuf.get_file_info(
        str(files.path("variant_16_raw_top-right.tga")))
    assert (picture_format.get_name(), width, height) == ("tgafilter", 200, 32)
    report = probe("pixbuf", files.path("variant_8_rle_bottom-right.tga"))
    assert report["read"] == "True", report["log"]
    assert report["plugins"] == str(OUR_LOADER.resolve())


def test_a_size_asked_for_is_the_size_given(files):
    pixbuf = GdkPixbuf.Pixbuf.new_from_file_at_size(str(files.path("variant_24_rle_top-left.tga")),
                                                    100, 100)
    assert (pixbuf.get_width(), pixbuf.get_height()) == (100, 16)


def test_incremental_loading_emits_prepared_and_updated(files):
    data = files.path("variant_32_rle_bottom-left.tga").read_bytes()
    loader = GdkPixbuf.PixbufLoader.new()  # which tells the loader by the first bytes
    heard = []
    loader.connect("size-prepared", lambda _, width, height: heard.append(("size", width, height)))
    loader.connect("area-prepared", lambda _: heard.append(("prepared",)))
    loader.connect("area-updated", lambda _, x, y, width, height: heard.append(("updated", width)))
    for start in range(0, len(data), 7):
        assert loader.write(data[start:start + 7])
    loader.close()
    assert heard == [("size", 200, 32), ("prepared",), ("updated", 200)]
    assert numpy.array_equal(rgba_array(loader.get_pixbuf()),
                             files.decoded("variant_32_rle_bottom-left.tga"))


def test_a_caller_asking_no_pixels_gets_none(files):
    """gdk_pixbuf_get_file_info asks for a size of 0 to learn the size alone:
    the load stops there, and nothing is decoded."""
    loader = GdkPixbuf.PixbufLoader.new()
    heard = []
    loader.connect("size-prepared", lambda it, width, height: (heard.append((width, height)),
                                                                it.set_size(0, 0)))
    loader.connect("area-prepared", lambda _: heard.append("prepared"))
    with pytest.raises(GLib.Error):
        loader.write(files.path("variant_24_raw_bottom-left.tga").read_bytes())
        loader.close()
    assert heard == [(200, 32)]


@pytest.mark.parametrize("contents, words", [
    (header(4, 4, 24)[:10], "the file ends inside its 18-byte header"),
    (header(4, 4, 24), "too short for a 4 x 4 picture of 24 bits"),
    (None, "too short for a 16000 x 16000 picture of 32 bits"),
])
def test_a_bad_file_is_a_gerror_with_the_hosts_words(tmp_path, contents, words):
    loader = GdkPixbuf.PixbufLoader.new_with_type("tgafilter")
    data = hostile_file(tmp_path).read_bytes() if contents is None else contents
    with pytest.raises(GLib.Error) as raised:
        loader.write(data)
        loader.close()
    assert raised.value.domain == "gdk-pixbuf-error-quark"
    assert words in raised.value.message


def test_a_hostile_header_is_refused_within_64_mib(tmp_path):
    report = probe("pixbuf", hostile_file(tmp_path))
    assert report["read"] == "False"
    assert "too short for a 16000 x 16000 picture" in report["log"]
    assert int(report["growth_kib"]) < 64 * 1024


def mean_difference(a, b):
    return float(numpy.abs(a.astype(int) - b.astype(int)).mean())


@pytest.mark.parametrize("case", ["variant_16_raw_bottom-right.tga",
                                  CORPUS / "conformance" / "b5-cmap.tga"], ids=str)
def test_the_thumbnailer_gives_the_picture(files, tmp_path, case):
    """gdk-pixbuf-thumbnailer, as GNOME's file manager runs it, on a
    bottom-right 16-bit file and a 15-bit colour-mapped one: the thumbnail
    at the centre of each pixel of the file is tgatool's picture, and far
    from it mirrored or with red and blue swapped, as other readers show them."""
    thumbnailer = shutil.which("gdk-pixbuf-thumbnailer")
    need(thumbnailer, "gdk-pixbuf-thumbnailer is not installed")
    need(not isinstance(case, pathlib.Path) or case.exists(), f"no corpus file {case}")
    path = files.path(case)
    thumbnail = tmp_path / "thumbnail.png"
    subprocess.run([thumbnailer, "-s", "256", str(path), str(thumbnail)], check=True)
    expected = files.decoded(path)
    with Image.open(thumbnail) as image:
        assert max(image.size) == 256
        scaled = numpy.asarray(image.convert("RGBA"))
    centres = [((numpy.arange(count) + 0.5) * scale / count).astype(int)
               for count, scale in zip(expected.shape[:2], scaled.shape[:2])]
    back = scaled[centres[0]][:, centres[1]]
    assert mean_difference(back, expected) < 4
    for wrong in (expected[:, ::-1], expected[:, :, [2, 1, 0, 3]]):
        assert mean_difference(back, wrong) > 3 * mean_difference(back, expected) + 8
