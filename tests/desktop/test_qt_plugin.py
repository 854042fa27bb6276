"""The Qt image plugin, read and written as a Qt program does, with Qt's
own TGA plugin (and for Qt 5 KDE's) installed beside it: the Qt version is
TGADESKTOP_QT (5 or 6), QT_PLUGIN_PATH the build's plugin folder."""

import json
import os
import pathlib

import numpy
import pytest
from PIL import Image

from support import (CORPUS, Files, file_cases, header, hostile_file, need, png_picture, probe,
                     run_tool)

QT = os.environ["TGADESKTOP_QT"]
if QT == "5":
    from PyQt5.QtCore import QBuffer, QByteArray, QIODevice, QSize, Qt
    from PyQt5.QtGui import QGuiApplication, QImage, QImageReader, QImageWriter
else:
    from PyQt6.QtCore import QBuffer, QByteArray, QIODevice, QSize, Qt
    from PyQt6.QtGui import QGuiApplication, QImage, QImageReader, QImageWriter

APPLICATION = QGuiApplication([])
OUR_PLUGIN = pathlib.Path(os.environ["QT_PLUGIN_PATH"]) / "imageformats" / "00-tgafilter.so"
SYSTEM_PLUGINS = pathlib.Path(f"/usr/lib/x86_64-linux-gnu/qt{QT}/plugins/imageformats")
PEERS = [SYSTEM_PLUGINS / "libqtga.so"] + ([SYSTEM_PLUGINS / "kimg_tga.so"] if QT == "5" else [])


def rgba_array(image):
    rgba = image.convertToFormat(QImage.Format.Format_RGBA8888)
    bits = rgba.constBits()
    bits.setsize(rgba.sizeInBytes())
    rows = numpy.frombuffer(bytes(bits), numpy.uint8).reshape(rgba.height(), rgba.bytesPerLine())
    return rows[:, :rgba.width() * 4].reshape(rgba.height(), rgba.width(), 4)


def qimage_of(array):
    height, width, _ = array.shape
    image = QImage(array.tobytes(), width, height, width * 4, QImage.Format.Format_RGBA8888)
    return image.copy()


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    return Files(tmp_path_factory.mktemp("files"))


@pytest.mark.parametrize("case", file_cases())
def test_reads_every_file_as_tgatool_decodes_it(files, case):
    path = files.path(case)
    reader = QImageReader(str(path))
    image = reader.read()
    expected = files.decoded(case)
    if expected is None:
        assert image.isNull() and reader.errorString()
        return
    assert not image.isNull(), reader.errorString()
    opaque = bool((expected[:, :, 3] == 255).all())
    assert image.format() == (QImage.Format.Format_RGB32 if opaque else QImage.Format.Format_ARGB32)
    assert numpy.array_equal(rgba_array(image), expected)


def test_qt_takes_this_plugin_with_its_peers_installed(files):
    missing = [str(peer) for peer in PEERS if not peer.exists()]
    need(not missing, f"the peers to choose between are not installed: {', '.join(missing)}")
    report = probe(f"qt{QT}", files.path("variant_16_rle_bottom-right.tga"))
    assert report["read"] == "True", report["log"]
    assert report["plugins"] == str(OUR_PLUGIN.resolve())


if QT == "5":
    # Qt 6 takes the plugins of one folder as the file system lists them, so
    # that no file name decides there (docs/desktop.md).
    def test_qt5_takes_this_plugin_from_one_folder_with_its_peers(files, tmp_path):
        missing = [str(peer) for peer in PEERS if not peer.exists()]
        need(not missing, f"the peers to choose between are not installed: {', '.join(missing)}")
        folder = tmp_path / "imageformats"
        folder.mkdir()
        for plugin in PEERS + [OUR_PLUGIN]:
            (folder / plugin.name).symlink_to(plugin.resolve())
        report = probe("qt5", files.path("variant_8_rle_top-right.tga"),
                       QT_PLUGIN_PATH=str(tmp_path))
        assert report["read"] == "True", report["log"]
        assert report["plugins"] == str(OUR_PLUGIN.resolve())


@pytest.mark.parametrize("name, size, format_name", [
    ("utc32.tga", (128, 128), "Format_ARGB32"),
    ("utc24.tga", (128, 128), "Format_RGB32"),
    ("ubw8.tga", (128, 128), "Format_RGB32"),
])
def test_size_and_format_come_from_the_header_alone(tmp_path, name, size, format_name):
    need(CORPUS.is_dir(), f"no corpus at {CORPUS}")
    whole = (CORPUS / "conformance" / name).read_bytes()
    (tmp_path / name).write_bytes(whole[:18])  # the header without its pixels
    reader = QImageReader(str(tmp_path / name))
    assert reader.size() == QSize(*size)
    assert reader.imageFormat() == getattr(QImage.Format, format_name)
    assert reader.read().isNull()


def test_texts_are_the_image_id_and_the_extension_area():
    need(CORPUS.is_dir(), f"no corpus at {CORPUS}")
    reader = QImageReader(str(CORPUS / "conformance" / "utc16.tga"))
    assert {key: reader.text(key) for key in reader.textKeys()} == {
        "ImageID": "Truevision(R) Sample Image",
        "Author": "Ricky True",
        "Comment": "Sample 16 bit uncompressed true color image",
        "Job": "TGA Utilities",
        "Software": "TGAEdit 1.30",
        "CreationDate": "1990-02-23T10:00:00",
    }
    assert reader.read().text("Author") == "Ricky True"


def test_a_scaled_size_is_the_whole_picture_smoothly_scaled(files):
    case = "variant_32_rle_top-right.tga"
    reader = QImageReader(str(files.path(case)))
    reader.setScaledSize(QSize(64, 10))
    image = reader.read()
    assert image.size() == QSize(64, 10)
    whole = qimage_of(files.decoded(case)).convertToFormat(QImage.Format.Format_ARGB32)
    smooth = whole.scaled(QSize(64, 10), Qt.AspectRatioMode.IgnoreAspectRatio,
                          Qt.TransformationMode.SmoothTransformation)
    assert numpy.array_equal(rgba_array(image), rgba_array(smooth))


def tool_info(path):
    return json.loads(run_tool("info", "--json", path).stdout)


def write_tga(image, path, compression=None, sub_type=None, texts=()):
    writer = QImageWriter(str(path), b"tga")
    if compression is not None:
        writer.setCompression(compression)
    if sub_type is not None:
        writer.setSubType(sub_type)
    for key, text in texts:
        writer.setText(key, text)
    assert writer.write(image), writer.errorString()


@pytest.mark.parametrize("alpha, compression, sub_type, depth, image_type", [
    (True, None, None, 32, 2),
    (False, None, None, 24, 2),
    (True, 1, None, 32, 10),
    (False, None, b"rle", 24, 10),
])
def test_writes_read_back_by_pillow_and_tgatool(tmp_path, alpha, compression, sub_type, depth,
                                                image_type):
    y, x = numpy.mgrid[0:9, 0:13]
    picture = numpy.stack([x * 19, y * 28, (x + y) * 11, 255 - x * y * int(alpha)], axis=2)
    picture = picture.astype(numpy.uint8)
    path = tmp_path / "written.tga"
    write_tga(qimage_of(picture), path, compression, sub_type, [("Author", "Ada")])
    info = tool_info(path)
    assert (info["bitsPerPixel"], info["header"]["imageType"]) == (depth, image_type)
    assert info["extension"]["authorName"] == "Ada"
    assert info["extension"]["softwareId"] == "tgatool"
    with Image.open(path) as image:
        assert numpy.array_equal(numpy.asarray(image.convert("RGBA")), picture)
    run_tool("decode", path, tmp_path / "back.png")
    assert numpy.array_equal(png_picture(tmp_path / "back.png"), picture)


@pytest.mark.parametrize("name, contents, words", [
    ("empty.tga", b"", None),
    ("no_pixels.tga", header(4, 4, 24), "too short for a 4 x 4 picture of 24 bits"),
    ("bad_type.tga", header(4, 4, 24, image_type=7) + bytes(48), None),
    ("hostile.tga", None, "too short for a 16000 x 16000 picture of 32 bits"),
])
def test_a_bad_file_gives_no_image_and_an_error(tmp_path, capfd, name, contents, words):
    path = hostile_file(tmp_path) if contents is None else tmp_path / name
    if contents is not None:
        path.write_bytes(contents)
    reader = QImageReader(str(path))
    assert reader.read().isNull()
    assert reader.errorString()
    if words:
        assert words in capfd.readouterr().err


def test_a_hostile_header_is_refused_within_64_mib(tmp_path):
    report = probe(f"qt{QT}", hostile_file(tmp_path))
    assert report["read"] == "False"
    assert int(report["growth_kib"]) < 64 * 1024


def test_reads_from_memory_as_from_a_file(files):
    case = "variant_24_raw_bottom-left.tga"
    data = QByteArray(files.path(case).read_bytes())
    buffer = QBuffer(data)
    buffer.open(QIODevice.OpenModeFlag.ReadOnly)
    image = QImageReader(buffer, b"tga").read()
    assert numpy.array_equal(rgba_array(image), files.decoded(case))
