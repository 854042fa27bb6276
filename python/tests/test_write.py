"""write: the bytes tgatool encode writes, its warnings, its refusals."""

import datetime
import json
import subprocess
import sys
import warnings

import numpy
import pytest

import tgafilter
from support import DEPTHS, ORIGINS, make_card, run_tool, save_png, tool_message, without_stamp


def tool_encoding(png, folder, *options):
    """The tool's file, its time of writing zeroed, and its messages."""
    tga = folder / "tool.tga"
    encoded = run_tool("encode", *options, png, tga)
    return without_stamp(tga.read_bytes()), encoded.stderr


@pytest.mark.parametrize("depth", [None, *DEPTHS])
@pytest.mark.parametrize("rle", [False, True], ids=["raw", "rle"])
@pytest.mark.parametrize("origin", ORIGINS)
@pytest.mark.parametrize("tga1", [False, True], ids=["tga2", "tga1"])
def test_every_variant_is_byte_equal_to_the_tool(depth, rle, origin, tga1, tmp_path):
    card = make_card(height=40, width=33)
    options = [*(["--depth", depth] if depth else []), *(["--rle"] if rle else []),
               "--origin", origin, *(["--tga1"] if tga1 else [])]
    expected, stderr = tool_encoding(save_png(card, tmp_path / "card.png"), tmp_path, *options)
    target = tmp_path / "ours.tga"
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        tgafilter.write(target, card, depth=depth, rle=rle, origin=origin, tga1=tga1)
    assert without_stamp(target.read_bytes()) == expected
    # "tgatool: FILE: words" against "FILE: words".
    assert [str(warning.message) for warning in caught] == [
        f"{target}: {line.split(': ', 2)[2]}" for line in stderr.splitlines()]
    assert all(warning.category is tgafilter.TgaWarning for warning in caught)


@pytest.mark.parametrize("channels", [None, 3], ids=["grey", "rgb"])
def test_grey_and_rgb_arrays_are_written_as_the_tool_writes_their_png(channels, tmp_path):
    card = make_card(height=9, width=6)
    array = card[:, :, 0] if channels is None else card[:, :, :3]
    expected, _ = tool_encoding(save_png(array, tmp_path / "card.png"), tmp_path)
    target = bytearray()
    tgafilter.write(target, array)
    assert without_stamp(target) == expected


def test_a_written_picture_reads_back_exactly_at_32_bits(card):
    target = bytearray()
    tgafilter.write(target, card, rle=True, origin="top-right")
    numpy.testing.assert_array_equal(tgafilter.read(target), card)


@pytest.mark.parametrize("array, depth, origin, error", [
    (numpy.zeros((2, 2, 4), numpy.uint16), None, "bottom-left", TypeError),
    (numpy.zeros((2, 2, 2), numpy.uint8), None, "bottom-left", ValueError),
    (numpy.zeros((2, 2, 4, 1), numpy.uint8), None, "bottom-left", ValueError),
    (numpy.zeros((2, 2, 4), numpy.uint8), 12, "bottom-left", ValueError),
    (numpy.zeros((2, 2, 4), numpy.uint8), None, "middle", ValueError),
], ids=["dtype", "channels", "dimensions", "depth", "origin"])
def test_what_is_no_picture_or_option_is_refused_before_writing(array, depth, origin, error,
                                                                  tmp_path):
    with pytest.raises(error):
        tgafilter.write(tmp_path / "out.tga", array, depth=depth, origin=origin)
    assert list(tmp_path.iterdir()) == []


def test_a_picture_the_module_refuses_fails_as_in_the_tool_and_leaves_nothing_behind(tmp_path):
    too_wide = numpy.zeros((1, 65536, 4), numpy.uint8)
    png = save_png(too_wide, tmp_path / "wide.png")
    existing = tmp_path / "kept.tga"
    existing.write_bytes(b"old contents")
    refused_by_tool = run_tool("encode", png, existing, check=False)
    with pytest.raises(tgafilter.TgaError) as refused:
        tgafilter.write(existing, too_wide)
    assert refused_by_tool.returncode == 1
    assert str(refused.value) == tool_message(refused_by_tool)
    assert existing.read_bytes() == b"old contents"
    assert sorted(tmp_path.iterdir()) == [existing, png]


def test_an_image_id_goes_behind_the_header(card, tmp_path):
    path = tmp_path / "with_id.tga"
    tgafilter.write(path, card, rle=True, image_id=b"card \x01")
    described = json.loads(run_tool("info", "--json", path).stdout)
    assert described["header"]["idLength"] == 6
    assert described["imageId"] == "card \\x01"
    numpy.testing.assert_array_equal(tgafilter.read(path), card)
    with pytest.raises(ValueError, match="image_id"):
        tgafilter.write(tmp_path / "long.tga", card, image_id=bytes(256))
    assert not (tmp_path / "long.tga").exists()


def test_the_extension_area_names_the_tool_and_the_time_of_writing(card, tmp_path):
    path = tmp_path / "card.tga"
    before = datetime.datetime.now().replace(microsecond=0)
    tgafilter.write(path, card)
    after = datetime.datetime.now()
    extension = json.loads(run_tool("info", "--json", path).stdout)["extension"]
    assert extension["softwareId"] == "tgatool"
    assert extension["attributesType"] == 3
    assert before <= datetime.datetime(*extension["dateTime"]) <= after


def test_an_empty_picture_is_refused_and_leaves_an_existing_file_as_it_was(tmp_path):
    existing = tmp_path / "kept.tga"
    existing.write_bytes(b"old contents")
    with pytest.raises(tgafilter.TgaError) as refused:
        tgafilter.write(existing, numpy.zeros((0, 3, 4), numpy.uint8))
    assert str(refused.value) == (
        f"{existing}: a 3 x 0 picture has no pixels (-13 RESULT_BAD_PARAMETER)")
    assert existing.read_bytes() == b"old contents"
    assert list(tmp_path.iterdir()) == [existing]


WRITE_UNDER_A_SIZE_LIMIT = """
import resource, sys
import numpy, tgafilter
side = int(sys.argv[2])
resource.setrlimit(resource.RLIMIT_FSIZE, (1024, resource.RLIM_INFINITY))
try:
    tgafilter.write(sys.argv[1], numpy.full((side, side, 4), 7, numpy.uint8))
except tgafilter.TgaError as error:
    print(error)
"""


# The host holds written bytes back and hands them to the system a mebibyte
# at a time: a small file's reach it only as fltSave closes the file, a
# large one's while fltSave writes.
@pytest.mark.parametrize("side", [16, 1024], ids=["held until closed", "written while saving"])
def test_a_file_the_system_refuses_is_a_write_failure_and_leaves_the_old_one(side, tmp_path):
    existing = tmp_path / "kept.tga"
    existing.write_bytes(b"old contents")
    completed = subprocess.run([sys.executable, "-c", WRITE_UNDER_A_SIZE_LIMIT, existing,
                                str(side)], capture_output=True, text=True, check=True)
    assert completed.stdout == (f"{existing}: fltSave: write failed: file too large "
                                "(-5 RESULT_WRITE_FAILED)\n")
    assert existing.read_bytes() == b"old contents"
    assert list(tmp_path.iterdir()) == [existing]
