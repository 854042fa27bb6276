"""The Pillow plugin: Image.open reads TGA files as the host does, im.save
writes them through fltSave with Pillow's option names."""

import io
import json
import warnings

import numpy
import pytest
from PIL import Image, TgaImagePlugin

import tgafilter
import tgafilter.pillow
from support import (ALPHA_CHOICES, CORPUS, assert_close, channel_tolerance, corpus_files,
                     crafted_alpha_files, differs, file_id, make_card, referenced_corpus_files,
                     run_tool, shown_reference, without_stamp)

tgafilter.pillow.register()


def pillows_own(tga):
    """(picture, info) as Pillow's own TGA plugin reads the file, or None when it fails."""
    try:
        with open(tga, "rb") as file:
            own = TgaImagePlugin.TgaImageFile(file)
            return numpy.asarray(own.convert("RGBA")), dict(own.info)
    except (OSError, SyntaxError, ValueError):
        return None


@pytest.mark.parametrize("tga", referenced_corpus_files(), ids=file_id)
def test_image_open_reads_the_corpus_as_its_references(tga):
    with Image.open(tga) as image:
        assert isinstance(image, tgafilter.pillow.TgaFilterImageFile)
        assert image.format == "TGA"
        picture = numpy.asarray(image.convert("RGBA"))
        mode = image.mode
    assert_close(picture, shown_reference(tga), channel_tolerance(tga))
    expected = tgafilter.read(tga)
    if mode == "RGB":
        assert (expected[:, :, 3] == 255).all()
    numpy.testing.assert_array_equal(picture, expected)


@pytest.mark.parametrize("tga", referenced_corpus_files(), ids=file_id)
def test_files_pillow_reads_right_read_the_same(tga):
    own = pillows_own(tga)
    tolerance = channel_tolerance(tga)
    if own is None or differs(own[0], shown_reference(tga), tolerance):
        pytest.skip("Pillow's own plugin reads this file wrong")
    with Image.open(tga) as image:
        assert_close(numpy.asarray(image.convert("RGBA")), own[0], tolerance)


def test_the_files_pillow_reads_wrong_are_the_ones_the_plugin_mends():
    wrong = {tga.name for tga in referenced_corpus_files()
             if (own := pillows_own(tga)) is None
             or differs(own[0], shown_reference(tga), channel_tolerance(tga))}
    if not wrong:
        pytest.skip("no corpus, or a Pillow that reads every corpus file right")
    # A 15-bit colour map, an unused colour map, packets across rows.
    assert {"b5-cmap.tga", "b5-unused-cmap.tga"} <= wrong


@pytest.mark.parametrize("tga", corpus_files(), ids=file_id)
def test_info_holds_what_pillows_plugin_holds_and_the_extension_area(tga):
    described = tgafilter.info(tga)
    if "header" not in described:
        pytest.skip("the host cannot describe it")
    try:
        image = Image.open(tga)
    except OSError:
        assert described["decodable"] is False
        return
    with image:
        own = pillows_own(tga)
        for key in ("id_section", "orientation", "compression"):
            if own is not None:
                assert image.info.get(key) == own[1].get(key), key
        for key, value in described.get("extension", {}).items():
            if key != "size":
                assert image.info[key] == value, key


def test_info_of_a_conformance_file():
    utc16 = CORPUS / "conformance" / "utc16.tga"
    if not utc16.exists():
        pytest.skip("no corpus")
    with Image.open(utc16) as image:
        assert image.info["id_section"] == b"Truevision(R) Sample Image"
        assert image.info["authorName"] == "Ricky True"
        assert image.info["orientation"] == -1
        assert image.mode == "RGB"


def saved(image, **options):
    stream = io.BytesIO()
    image.save(stream, format="TGA", **options)
    return stream.getvalue()


def written(array, **options):
    target = bytearray()
    tgafilter.write(target, array, **options)
    return bytes(target)


@pytest.mark.parametrize("options, expected", [
    ({}, {}),
    ({"compression": "tga_rle"}, {"rle": True}),
    ({"rle": True}, {"rle": True}),
    ({"orientation": 1}, {"origin": "top-left"}),
    ({"orientation": -1, "compression": "tga_rle"}, {"origin": "bottom-left", "rle": True}),
    ({"depth": 16}, {"depth": 16}),
    ({"depth": 8, "orientation": 1}, {"depth": 8, "origin": "top-left"}),
])
def test_save_writes_through_fltsave_with_pillows_options(options, expected):
    card = make_card(height=12, width=9)
    image = Image.fromarray(card)
    with pytest.warns(tgafilter.TgaWarning) if options.get("depth") else _no_warning():
        assert without_stamp(saved(image, **options)) == without_stamp(written(card, **expected))


class _no_warning:
    def __enter__(self):
        return self

    def __exit__(self, *failure):
        return False


@pytest.mark.parametrize("mode", ["L", "RGB", "RGBA", "P", "LA", "1"])
def test_every_mode_saves_as_its_picture(mode):
    card = make_card(height=6, width=10)
    image = Image.fromarray(card).convert(mode)
    expected = numpy.asarray(image.convert("RGBA"))
    numpy.testing.assert_array_equal(tgafilter.read(saved(image)), expected)


def test_an_id_section_goes_behind_the_header_and_reads_back(tmp_path):
    card = make_card(height=5, width=4)
    path = tmp_path / "with_id.tga"
    Image.fromarray(card).save(path, id_section=b"made in a test", orientation=1)
    described = json.loads(run_tool("info", "--json", path).stdout)
    assert described["imageId"] == "made in a test"
    assert ("extension" in described) == bool(described.get("footer", {}).get("extensionOffset"))
    numpy.testing.assert_array_equal(tgafilter.read(path), card)
    with Image.open(path) as image:
        assert image.info["id_section"] == b"made in a test"
        # The ID an opened file carries is saved with it again.
        again = saved(Image.fromarray(card), id_section=b"made in a test", orientation=1)
        assert without_stamp(saved(image)) == without_stamp(again)


def test_pillows_later_initialisation_keeps_the_plugin(card_file):
    Image.init()
    with Image.open(card_file) as image:
        assert isinstance(image, tgafilter.pillow.TgaFilterImageFile)


def test_a_file_that_is_no_tga_is_not_identified(tmp_path):
    path = tmp_path / "noise.tga"
    path.write_bytes(b"\x00\x00\x02" + bytes(5))
    with pytest.raises(OSError):
        Image.open(path)


@pytest.mark.parametrize("row, depth", crafted_alpha_files())
@pytest.mark.parametrize("choice", ALPHA_CHOICES)
def test_each_crafted_file_opens_as_the_alpha_table_says(row, depth, choice):
    tgafilter.pillow.register(alpha=choice)
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", tgafilter.TgaWarning)  # read's own test sees them
            with Image.open(io.BytesIO(row.file(depth))) as image:
                mode = image.mode
                picture = numpy.asarray(image.convert("RGBA"))
    finally:
        tgafilter.pillow.register()
    numpy.testing.assert_array_equal(picture, row.picture(choice))
    # The mode is set before the pixels are read: auto's alpha 0 everywhere
    # is found only then, and shows as RGBA at 255.
    assert mode == ("RGB" if row.shown[choice] == "opaque" and choice != "auto" else "RGBA")


def test_an_unknown_alpha_choice_is_refused_by_register():
    with pytest.raises(ValueError, match="alpha"):
        tgafilter.pillow.register(alpha="sometimes")
