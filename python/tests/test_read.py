"""read: the same picture as tgatool decode, whole and in bands."""

import warnings

import numpy
import pytest

import tgafilter
from support import (ALPHA_CHOICES, DEPTHS, ORIGINS, corpus_files, crafted_alpha_files, file_id,
                     run_tool, save_png, tool_message, tool_picture)


@pytest.mark.parametrize("tga", corpus_files(), ids=file_id)
def test_corpus_reads_as_the_tool_decodes(tga, tmp_path):
    decoded = run_tool("decode", tga, tmp_path / "tool.png", check=False)
    if decoded.returncode != 0:
        with pytest.raises(tgafilter.TgaError) as refused:
            tgafilter.read(tga)
        assert str(refused.value) == tool_message(decoded)
        return
    picture = tgafilter.read(tga)
    assert picture.dtype == numpy.uint8 and picture.flags.c_contiguous
    numpy.testing.assert_array_equal(picture, tool_picture(tga, tmp_path))


@pytest.mark.parametrize("depth", DEPTHS)
@pytest.mark.parametrize("rle", [False, True], ids=["raw", "rle"])
@pytest.mark.parametrize("origin", ORIGINS)
def test_generated_variants_read_as_the_tool_decodes(depth, rle, origin, card, tmp_path):
    tga = tmp_path / "variant.tga"
    run_tool("encode", "--depth", depth, *(["--rle"] if rle else []), "--origin", origin,
             save_png(card, tmp_path / "card.png"), tga)
    picture = tgafilter.read(tga)
    numpy.testing.assert_array_equal(picture, tool_picture(tga, tmp_path))
    if depth == 32:
        numpy.testing.assert_array_equal(picture, card)


@pytest.mark.parametrize("origin", ORIGINS)
def test_a_band_is_the_rows_of_the_whole_picture(origin, card, tmp_path):
    tga = tmp_path / "card.tga"
    tgafilter.write(tga, card, origin=origin)
    band = tgafilter.read(tga, rows=(numpy.int64(2), 3))
    numpy.testing.assert_array_equal(band, card[2:5])


def test_a_band_of_a_run_length_file_is_cut_from_the_whole_with_a_warning(card, tmp_path):
    tga = tmp_path / "card.tga"
    tgafilter.write(tga, card, rle=True)
    with pytest.warns(tgafilter.TgaWarning, match="cut from it"):
        band = tgafilter.read(tga, rows=(4, 3))
    numpy.testing.assert_array_equal(band, card[4:7])


def test_a_band_outside_the_picture_is_refused_as_the_tool_refuses_it(card_file, tmp_path):
    decoded = run_tool("decode", "--rows", "5:3", card_file, tmp_path / "band.png", check=False)
    with pytest.raises(tgafilter.TgaError) as refused:
        tgafilter.read(card_file, rows=(5, 3))
    assert str(refused.value) == tool_message(decoded)
    assert refused.value.result == -13  # RESULT_BAD_PARAMETER


@pytest.mark.parametrize("rows, error", [
    ((-1, 2), ValueError), ((0, 0), ValueError), ((2**31, 1), ValueError),
    ((0, 1.5), TypeError), ((1,), ValueError),
])
def test_bands_that_are_no_band_are_refused_before_reading(card_file, rows, error):
    with pytest.raises(error):
        tgafilter.read(card_file, rows=rows)


def test_an_unknown_alpha_choice_is_refused(card_file):
    with pytest.raises(ValueError, match="alpha"):
        tgafilter.read(card_file, alpha="sometimes")


def test_the_array_owns_its_pixels_beyond_the_call(card_file, card):
    pictures = [tgafilter.read(card_file) for _ in range(3)]
    pictures[0][:] = 0
    numpy.testing.assert_array_equal(pictures[2], card)


@pytest.mark.parametrize("row, depth", crafted_alpha_files())
@pytest.mark.parametrize("choice", ALPHA_CHOICES)
def test_each_crafted_file_reads_as_the_alpha_table_says(row, depth, choice):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        picture = tgafilter.read(row.file(depth), alpha=choice)
    numpy.testing.assert_array_equal(picture, row.picture(choice))
    # Alpha that auto shows, made opaque by the choice, is told of.
    dropped = row.alpha == "varying" and row.shown[choice] == "opaque"
    assert any("alpha dropped" in str(w.message) for w in caught) == dropped


def test_the_alpha_choices_are_the_hosts():
    assert tgafilter.ALPHA_CHOICES == ALPHA_CHOICES
