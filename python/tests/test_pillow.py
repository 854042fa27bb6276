"""The Pillow plugin: Image.open reads TGA files as the host shows them, in
Pillow's modes, the header at open and the pixels at load(); im.save writes
each mode as its kind through fltSave with Pillow's option names."""

import io
import json
import struct
import subprocess
import sys
import warnings

import numpy
import pytest
from PIL import Image, ImageFile, TgaImagePlugin, UnidentifiedImageError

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
def test_files_pillow_reads_right_read_as_pillows_own_plugin_reads_them(tga):
    with open(tga, "rb") as file:
        own = TgaImagePlugin.TgaImageFile(file)
        try:
            own.load()
        except OSError:
            pytest.skip("Pillow's own plugin cannot read this file")
        tolerance = channel_tolerance(tga)
        if differs(numpy.asarray(own.convert("RGBA")), shown_reference(tga), tolerance):
            pytest.skip("Pillow's own plugin reads this file wrong")
        with Image.open(tga) as image:
            assert (image.mode, image.size) == (own.mode, own.size)
            assert {key: image.info[key] for key in own.info} == own.info
            assert_close(numpy.asarray(image.convert("RGBA")), numpy.asarray(own.convert("RGBA")),
                         tolerance)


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


def tga_header(image_type=2, depth=24, width=4, height=4, id_length=0, map_length=0,
               map_bits=0):
    return struct.pack("<BBBHHBHHHHBB", id_length, int(map_length > 0), image_type, 0, map_length,
                       map_bits, 0, 0, width, height, depth, 0)


@pytest.mark.parametrize("data", [
    pytest.param(b"\x00\x00\x02" + bytes(5), id="shorter than a header"),
    pytest.param(b"hello, not an image at all\n" * 4, id="text"),
    # Another format's header may pass for TGA's but picture nothing.
    pytest.param(tga_header(depth=13) + bytes(100), id="13-bit true colour"),
    pytest.param(tga_header(width=0) + bytes(100), id="no pixels"),
])
def test_a_file_that_pictures_nothing_the_host_shows_is_not_identified(data, tmp_path):
    path = tmp_path / "noise.tga"
    path.write_bytes(data)
    with pytest.raises(UnidentifiedImageError):
        Image.open(path)


@pytest.mark.parametrize("data, mode", [
    pytest.param(tga_header(id_length=200), "RGB", id="image ID cut"),
    pytest.param(tga_header(1, 8, map_length=256, map_bits=24) + bytes(30), "P",
                 id="colour map cut"),
    pytest.param(tga_header(1, 8, map_length=256, map_bits=13) + bytes(2000), "P",
                 id="13-bit colour map"),
    pytest.param(tga_header(1, 8, map_length=300, map_bits=24) + bytes(2000), "P",
                 id="colour map beyond 256 entries"),
])
@pytest.mark.parametrize("take_truncated", [False, True])
def test_data_the_host_refuses_of_a_pictured_file_fails_load_in_its_words(data, mode,
                                                                          take_truncated,
                                                                          tmp_path, monkeypatch):
    path = tmp_path / "refused.tga"
    path.write_bytes(data)
    with pytest.raises(tgafilter.TgaError) as by_read:
        tgafilter.read(path)
    monkeypatch.setattr(ImageFile, "LOAD_TRUNCATED_IMAGES", take_truncated)
    with Image.open(path) as image:
        assert (image.mode, image.size) == (mode, (4, 4))
        with pytest.raises(OSError) as by_load:
            image.load()
    assert str(by_load.value) == str(by_read.value)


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
    # is found only then, and shows as alpha at 255. 16-bit files are grey.
    opaque, translucent = ("L", "LA") if depth == 16 else ("RGB", "RGBA")
    assert mode == (opaque if row.shown[choice] == "opaque" and choice != "auto" else translucent)


def test_an_unknown_alpha_choice_is_refused_by_register():
    with pytest.raises(ValueError, match="alpha"):
        tgafilter.pillow.register(alpha="sometimes")


def header_of(data):
    """(image type, pixel depth) of a TGA file's bytes."""
    return data[2], data[16]


def saved_image(image, **options):
    with Image.open(io.BytesIO(saved(image, **options))) as reopened:
        reopened.load()
        return reopened


def test_each_mode_is_saved_as_its_kind_and_reads_back_in_it():
    card = make_card(height=6, width=10)
    rgb = Image.fromarray(card[:, :, :3])
    cases = [
        (Image.fromarray(card[:, :, 0]), (1, 8)),           # grey through the grey ramp
        (rgb.quantize(colors=40), (1, 8)),                  # its own palette
        (rgb, (2, 24)),
        (Image.fromarray(card), (2, 32)),
    ]
    for image, kind in cases:
        assert header_of(saved(image)) == kind, image.mode
        back = saved_image(image)
        assert back.mode == image.mode
        numpy.testing.assert_array_equal(numpy.asarray(back), numpy.asarray(image))
        if image.mode == "P":  # the same indices into the same colours
            used = numpy.asarray(image).max() + 1
            assert back.getpalette()[:3 * used] == image.getpalette()[:3 * used]
    assert header_of(saved(rgb, compression="tga_rle")) == (10, 24)
    assert header_of(saved(rgb.quantize(colors=40), compression="tga_rle")) == (9, 8)


def test_a_palette_with_transparency_is_saved_with_its_alpha():
    card = make_card(height=6, width=10)
    image = Image.fromarray(card[:, :, :3]).quantize(colors=16)
    image.info["transparency"] = 0
    back = saved_image(image)
    assert back.mode == "RGBA"
    numpy.testing.assert_array_equal(numpy.asarray(back), numpy.asarray(image.convert("RGBA")))


MEASURE = """
import sys
import tgafilter.pillow
from PIL import Image
tgafilter.pillow.register()
Image.MAX_IMAGE_PIXELS = None  # no decompression bomb: the file is the test's own
def peak_since_reset():
    with open("/proc/self/status") as status:
        line = next(line for line in status if line.startswith("VmHWM:"))
    return int(line.split()[1]) * 1024
def reset_peak():
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")
def resident():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * 4096
Image.open(sys.argv[2]).load()  # the plugin's own first use, which costs what it costs once
before = resident()
reset_peak()
image = Image.open(sys.argv[1])
print(image.size[0], image.size[1], peak_since_reset() - before)
if sys.argv[3] == "load":
    before = resident()
    reset_peak()
    image.load()
    print(peak_since_reset() - before)
"""


def measured(path, small, step):
    """What opening (and loading) path adds to the memory a process holds at its peak."""
    ran = subprocess.run([sys.executable, "-c", MEASURE, str(path), str(small), step],
                         capture_output=True, text=True, check=True)
    return [int(number) for number in ran.stdout.split()]


def sparse_raw_file(path, width, height):
    """An uncompressed 24-bit file of width x height, its pixels a hole in the file system."""
    with open(path, "wb") as file:
        file.write(bytes([0, 0, 2]) + bytes(9) + width.to_bytes(2, "little")
                   + height.to_bytes(2, "little") + bytes([24, 0x20]))
        file.truncate(18 + width * height * 3)
    return path


def test_opening_reads_the_header_not_the_pixels(tmp_path, card_file):
    huge = sparse_raw_file(tmp_path / "huge.tga", 16000, 16000)  # 732 MiB of pixels
    width, height, grown = measured(huge, card_file, "open")
    assert (width, height) == (16000, 16000)
    assert grown < 16 << 20


def test_loading_holds_one_picture(tmp_path, card_file):
    side = 3000
    flat = bytes([0, 0, 10]) + bytes(9) + side.to_bytes(2, "little") * 2 + bytes([32, 0x28])
    flat += bytes([0xFF, 10, 20, 30, 128]) * (side * side // 128 + 1)  # run packets of 128
    path = tmp_path / "flat.tga"
    path.write_bytes(flat)
    _, _, _, grown = measured(path, card_file, "load")
    picture = side * side * 4
    # Pillow's image memory and little else: not a copy of it, nor of the file.
    assert picture * 0.9 < grown < picture * 1.3


@pytest.mark.parametrize("tga", ["gimp/200x32_rgba_tl_rle.tga", "gimp/200x32_rgb_bl_raw.tga",
                                 "gimp/200x32_p_tl_rle.tga", "gimp/200x32_la_bl_rle.tga"])
def test_a_file_cut_short_is_truncated_unless_pillow_is_told_to_take_it(tga, monkeypatch):
    path = CORPUS / tga
    if not path.exists():
        pytest.skip("no corpus")
    data = path.read_bytes()[:path.stat().st_size * 6 // 10]
    with pytest.warns(tgafilter.TgaWarning) as caught:
        expected = tgafilter.read(data, partial=True)
    present = int(str(caught[0].message).split(": ")[1].split(" of ")[0])
    with Image.open(io.BytesIO(data)) as image:
        with pytest.raises(OSError) as truncated:
            image.load()
        assert str(truncated.value) == f"image file is truncated: {present} of 32 stored rows present"
    monkeypatch.setattr(ImageFile, "LOAD_TRUNCATED_IMAGES", True)
    with Image.open(io.BytesIO(data)) as image, Image.open(path) as whole:
        kept = slice(0, present) if "_tl_" in tga else slice(32 - present, None)
        rest = numpy.ones(32, bool)
        rest[kept] = False
        numpy.testing.assert_array_equal(numpy.asarray(image)[kept], numpy.asarray(whole)[kept])
        # The rest is 0: transparent where there is alpha, index 0 in a palette.
        assert (numpy.asarray(image)[rest] == 0).all()
        if image.mode in ("RGBA", "LA"):
            numpy.testing.assert_array_equal(numpy.asarray(image.convert("RGBA")), expected)


def test_a_pillow_that_hides_its_image_memory_is_told_in_one_line(card_file, monkeypatch):
    monkeypatch.setattr(tgafilter.pillow, "_row_table", lambda core: None)
    with Image.open(card_file) as image, pytest.raises(OSError, match="unsafe_ptrs"):
        image.load()
