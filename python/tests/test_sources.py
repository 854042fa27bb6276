"""Paths, bytes and file objects read and write alike; info and check as
tgatool's; errors with the tool's message and result code."""

import io
import json
import pathlib

import numpy
import pytest

import tgafilter
from support import corpus_files, file_id, run_tool, tool_message, without_stamp


def as_sources(path):
    data = path.read_bytes()
    return {
        "str": str(path), "pathlib": pathlib.Path(path), "bytes": data,
        "bytearray": bytearray(data), "memoryview": memoryview(data),
        "file object": io.BytesIO(data), "open file": open(path, "rb"),
    }


def test_every_kind_of_source_reads_as_the_path(card_file, card):
    for kind, source in as_sources(card_file).items():
        numpy.testing.assert_array_equal(tgafilter.read(source), card, err_msg=kind)
        if hasattr(source, "close"):
            source.close()


def test_a_file_object_is_read_from_where_it_stands(card_file, card):
    stream = io.BytesIO(b"prefix" + card_file.read_bytes())
    stream.seek(len(b"prefix"))
    numpy.testing.assert_array_equal(tgafilter.read(stream), card)


def test_every_kind_of_target_gets_the_bytes_of_the_path(card, tmp_path):
    path = tmp_path / "path.tga"
    tgafilter.write(path, card, rle=True)
    held = bytearray(b"old contents, replaced")
    tgafilter.write(held, card, rle=True)
    stream = io.BytesIO()
    tgafilter.write(stream, card, rle=True)
    with open(tmp_path / "opened.tga", "wb") as opened:
        tgafilter.write(opened, card, rle=True)
    expected = without_stamp(path.read_bytes())
    assert without_stamp(held) == expected
    assert without_stamp(stream.getvalue()) == expected
    assert without_stamp((tmp_path / "opened.tga").read_bytes()) == expected


@pytest.mark.parametrize("command", ["info", "check"])
@pytest.mark.parametrize("tga", corpus_files(), ids=file_id)
def test_info_and_check_give_what_tgatool_json_gives(command, tga):
    function = getattr(tgafilter, command)
    expected = json.loads(run_tool(command, "--json", tga, check=False).stdout)
    assert function(tga) == expected
    from_bytes = function(tga.read_bytes())
    assert from_bytes.pop("file") == "<bytes>"
    expected.pop("file")
    assert from_bytes == expected


@pytest.mark.parametrize("content, code", [
    (b"\x00\x00\x02" + bytes(15), "depth-not-allowed"),
    (b"\x00\x00\x02", "header-truncated"),
    (b"\x89PNG\r\n\x1a\n" + bytes(32), "not-tga"),
], ids=["zero depth", "short header", "png"])
def test_a_file_check_refuses_is_a_finding_not_an_exception(content, code, tmp_path):
    path = tmp_path / "bad.tga"
    path.write_bytes(content)
    checked = run_tool("check", "--json", path, check=False)
    assert checked.returncode == 1
    assert tgafilter.check(path) == json.loads(checked.stdout)
    assert tgafilter.check(path)["verdict"] == "errors"
    assert code in [finding["code"] for finding in tgafilter.check(content)["findings"]]
    missing = tgafilter.check(tmp_path / "missing.tga")
    assert [finding["code"] for finding in missing["findings"]] == ["cannot-open"]


@pytest.mark.parametrize("content, result", [
    (b"", -7),
    (b"\x00\x00\x02", -7),
    (b"\x00\x00\x02" + bytes(15), -9),
    (b"\x89PNG\r\n\x1a\n" + bytes(32), -9),
    (b"\xff\xd8\xff\xe0" + bytes(32), -9),
], ids=["empty", "short header", "zero depth", "png", "jpeg"])
def test_a_refused_file_raises_the_tools_message_and_code(content, result, tmp_path):
    path = tmp_path / "bad.tga"
    path.write_bytes(content)
    decoded = run_tool("decode", path, tmp_path / "bad.png", check=False)
    for source, name in ((path, str(path)), (content, "<bytes>")):
        with pytest.raises(tgafilter.TgaError) as refused:
            tgafilter.read(source)
        assert str(refused.value) == tool_message(decoded).replace(str(path), name)
        assert refused.value.result == result
    assert not (tmp_path / "bad.png").exists()


def test_a_missing_file_is_an_open_failure_also_for_info(tmp_path):
    missing = tmp_path / "missing.tga"
    for call in (tgafilter.read, tgafilter.info):
        with pytest.raises(tgafilter.TgaError) as refused:
            call(missing)
        assert str(refused.value) == (
            f"{missing}: cannot be opened: no such file (-10 RESULT_OPEN_FAILED)")
        assert refused.value.result == -10
        assert isinstance(refused.value, ValueError)


@pytest.mark.parametrize("source", [12, io.StringIO("text"), None], ids=["int", "text", "none"])
def test_what_is_no_source_is_a_type_error(source):
    with pytest.raises(TypeError):
        tgafilter.read(source)


@pytest.mark.parametrize("target", [b"immutable", memoryview(bytearray(4)), 3.5],
                         ids=["bytes", "memoryview", "float"])
def test_what_is_no_target_is_a_type_error(target, card):
    with pytest.raises(TypeError):
        tgafilter.write(target, card)


class TwoBytesAtATime(io.RawIOBase):
    def __init__(self):
        self.taken = bytearray()

    def writable(self):
        return True

    def write(self, data):
        self.taken += bytes(data[:2])
        return min(2, len(data))


def test_a_file_object_that_takes_part_of_a_write_gets_every_byte(card):
    raw = TwoBytesAtATime()
    tgafilter.write(raw, card, tga1=True)
    expected = bytearray()
    tgafilter.write(expected, card, tga1=True)
    assert raw.taken == expected
