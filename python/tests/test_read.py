"""read: the same picture as tgatool decode, whole and in bands."""

import warnings

import numpy
import pytest

import tgafilter
from support import (ALPHA_CHOICES, DEPTHS, ORIGINS, corpus_files, crafted_alpha_files, file_id,
                     png_picture, run_tool, save_png, tool_message, tool_picture)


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
    # Alpha that auto shows, made opaque by the choice, is warned of.
    dropped = row.alpha == "varying" and row.shown[choice] == "opaque"
    assert any("alpha dropped" in str(w.message) for w in caught) == dropped


def test_the_alpha_choices_are_the_hosts():
    assert tgafilter.ALPHA_CHOICES == ALPHA_CHOICES


def cut_files():
    """Corpus files without an extension area behind their pixels, so that
    a cut anywhere falls within the pixel data."""
    return [tga for tga in corpus_files() if tga.parent.name == "gimp" and "200x32" in tga.name]


@pytest.mark.parametrize("tga", cut_files(), ids=file_id)
def test_a_file_cut_short_reads_partially_as_the_tool_decodes_it(tga, tmp_path):
    whole = tgafilter.read(tga)
    data = tga.read_bytes()
    top_first = "_tl_" in tga.name
    for percent in (20, 50, 90):
        cut = data[:len(data) * percent // 100]
        with pytest.raises(tgafilter.TgaError):
            tgafilter.read(cut)
        with pytest.warns(tgafilter.TgaWarning) as caught:
            picture = tgafilter.read(cut, partial=True)
        (line,) = [str(warning.message) for warning in caught]
        present = int(line.split(": ")[1].split(" of ")[0])
        assert line == (f"<bytes>: {present} of {whole.shape[0]} stored rows present; "
                        "the rest left transparent")
        path = tmp_path / "cut.tga"
        path.write_bytes(cut)
        decoded = run_tool("decode", "--partial", path, tmp_path / "cut.png")
        assert decoded.stderr.splitlines() == [f"tgatool: {line.replace('<bytes>', str(path))}"]
        numpy.testing.assert_array_equal(picture, png_picture(tmp_path / "cut.png"))
        kept = slice(0, present) if top_first else slice(whole.shape[0] - present, None)
        numpy.testing.assert_array_equal(picture[kept], whole[kept])
        rest = numpy.ones(whole.shape[0], bool)
        rest[kept] = False
        assert (picture[rest] == 0).all()


@pytest.mark.parametrize("tga", corpus_files(), ids=file_id)
def test_the_pictures_own_channels_are_the_rgba_ones_it_has(tga):
    try:
        rgba = tgafilter.read(tga)
    except tgafilter.TgaError:
        return
    own = tgafilter.read(tga, channels="auto")
    assert own.flags.c_contiguous
    if own.ndim == 2:  # grey
        numpy.testing.assert_array_equal(rgba[:, :, :3], numpy.repeat(own[:, :, None], 3, 2))
    else:
        numpy.testing.assert_array_equal(rgba[:, :, :own.shape[2]], own)
    if own.ndim == 2 or own.shape[2] == 3:
        assert (rgba[:, :, 3] == 255).all()


def test_grey_round_trips_as_grey(card):
    grey = card[:, :, 0]
    target = bytearray()
    tgafilter.write(target, grey)
    numpy.testing.assert_array_equal(tgafilter.read(target, channels="auto"), grey)
    with pytest.raises(ValueError, match="channels"):
        tgafilter.read(target, channels="rgb")
    out = numpy.zeros(grey.shape, numpy.uint8)
    numpy.testing.assert_array_equal(tgafilter.read(target, channels="auto", out=out), grey)


def test_a_callers_array_is_filled_in_place(card, tmp_path):
    files = []
    for rle in (False, True):
        files.append(tmp_path / f"card{int(rle)}.tga")
        tgafilter.write(files[-1], card, rle=rle, origin="top-right")
    out = numpy.zeros_like(card)
    for tga in files:
        out[:] = 0
        assert tgafilter.read(tga, out=out) is out
        numpy.testing.assert_array_equal(out, card)
    band = numpy.zeros((3,) + card.shape[1:], numpy.uint8)
    for tga in files:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", tgafilter.TgaWarning)  # the band cut from the whole
            tgafilter.read(tga, rows=(2, 3), out=band)
        numpy.testing.assert_array_equal(band, card[2:5])


def read_only(shape):
    array = numpy.zeros(shape, numpy.uint8)
    array.setflags(write=False)
    return array


@pytest.mark.parametrize("make, error, words", [
    (lambda: numpy.zeros((7, 5, 3), numpy.uint8), ValueError, r"needs \(7, 5, 4\), not \(7, 5, 3\)"),
    (lambda: numpy.zeros((7, 5, 4), numpy.uint16), TypeError, "uint8"),
    (lambda: numpy.zeros((7, 10, 4), numpy.uint8)[:, ::2], ValueError, "C-contiguous"),
    (lambda: read_only((7, 5, 4)), ValueError, "writable"),
], ids=["shape", "dtype", "strided", "read-only"])
def test_an_array_that_cannot_take_the_picture_is_refused(make, error, words, card_file):
    with pytest.raises(error, match=f"out: .*{words}"):
        tgafilter.read(card_file, out=make())
