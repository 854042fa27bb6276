"""Paths, bytes and file objects read and write alike; info and check as
tgatool's; refusals with the tool's message and result code, system
failures as Python's OSErrors, wrong types as TypeErrors."""

import errno
import io
import json
import os
import pathlib
import pickle
import subprocess
import sys

import numpy
import pytest

import tgafilter
from support import corpus_files, file_id, make_card, run_tool, tool_message, without_stamp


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


@pytest.mark.parametrize("before, position", [(b"", 0), (b"", 3), (b"head", 4), (b"head, tail", 4)],
                         ids=["empty", "empty, past its end", "at its end", "within it"])
def test_a_bytes_io_is_left_as_its_own_write_would_leave_it(card, before, position):
    # An empty one takes the bytes as its buffer; the others are written to.
    data = bytearray()
    tgafilter.write(data, card, tga1=True)
    streams = [io.BytesIO(before), io.BytesIO(before)]
    for stream in streams:
        stream.seek(position)
    tgafilter.write(streams[0], card, tga1=True)
    streams[1].write(data)
    assert [(stream.getvalue(), stream.tell()) for stream in streams] == [
        (streams[1].getvalue(), streams[1].tell())] * 2
    for stream in streams:
        stream.write(b"more")
    assert streams[0].getvalue() == streams[1].getvalue()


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


def as_nobody(code, *arguments):
    """Runs code in a Python of its own as the user nobody, which, unlike
    root, is held to a file's permissions; its standard output."""
    ran = subprocess.run([sys.executable, "-c", code, *map(str, arguments)], user="nobody",
                         capture_output=True, text=True, env=os.environ)
    assert ran.returncode == 0, ran.stderr
    return ran.stdout.strip()


def forbidden_file(tmp_path):
    path = tmp_path / "forbidden.tga"
    tgafilter.write(path, make_card())
    path.chmod(0)
    tmp_path.chmod(0o755)
    return path


RAISED = """
import sys, tgafilter
try:
    tgafilter.read(sys.argv[1])
except OSError as error:
    print(type(error).__name__, error.errno, error.filename)
"""


def test_a_file_the_user_may_not_read_is_a_permission_error(tmp_path):
    path = forbidden_file(tmp_path)
    if os.geteuid() == 0:
        # Root reads every file; nobody is held to the permissions.
        assert as_nobody(RAISED, path) == f"PermissionError {errno.EACCES} {path}"
        return
    with pytest.raises(PermissionError) as raised:
        tgafilter.read(path)
    assert (raised.value.errno, raised.value.filename) == (errno.EACCES, str(path))


@pytest.mark.parametrize("call, make, kind, number", [
    ("read", lambda folder: folder / "missing.tga", FileNotFoundError, errno.ENOENT),
    ("info", lambda folder: folder / "missing.tga", FileNotFoundError, errno.ENOENT),
    ("read", lambda folder: folder, IsADirectoryError, errno.EISDIR),
    ("write", lambda folder: folder, IsADirectoryError, errno.EISDIR),
    ("write", lambda folder: folder / "no" / "such" / "folder.tga", FileNotFoundError,
     errno.ENOENT),
], ids=["read missing", "info missing", "read a folder", "write a folder", "write nowhere"])
def test_system_failures_are_the_oserrors_python_raises(call, make, kind, number, tmp_path, card):
    path = make(tmp_path)
    with pytest.raises(kind) as raised:
        if call == "write":
            tgafilter.write(path, card)
        else:
            getattr(tgafilter, call)(path)
    assert (raised.value.errno, raised.value.filename) == (number, str(path))
    assert list(tmp_path.iterdir()) == []  # nothing left behind


def test_bad_data_is_a_tga_error_both_value_error_and_os_error():
    with pytest.raises(tgafilter.TgaError) as refused:
        tgafilter.read(b"\x00\x00\x02")
    assert isinstance(refused.value, ValueError) and isinstance(refused.value, OSError)
    assert refused.value.result == -7
    assert refused.value.errno is None
    again = pickle.loads(pickle.dumps(refused.value))
    assert (str(again), again.result) == (str(refused.value), -7)


@pytest.mark.parametrize("call, argument, words", [
    (lambda value: tgafilter.read(value), 12, "source"),
    (lambda value: tgafilter.read(value), None, "source"),
    (lambda value: tgafilter.read(value), io.StringIO("text"), "source"),
    (lambda value: tgafilter.write(value, make_card()), io.StringIO(), "target"),
    (lambda value: tgafilter.write(value, make_card()), 3.5, "target"),
    (lambda value: tgafilter.write(value, make_card()), b"immutable", "target"),
    (lambda value: tgafilter.write(bytearray(), make_card(), image_id=value), "text", "image_id"),
    (lambda value: tgafilter.write(bytearray(), make_card(), image_id=value), 7, "image_id"),
    (lambda value: tgafilter.write(bytearray(), value), make_card().astype(float), "array"),
], ids=["int source", "no source", "text file", "text file target",
        "float target", "bytes target", "text image ID", "int image ID", "float picture"])
def test_what_is_the_wrong_type_is_a_type_error_naming_the_argument(call, argument, words):
    with pytest.raises(TypeError, match=f"^{words}: "):
        call(argument)


def test_a_text_file_object_is_a_type_error(tmp_path, card_file):
    with open(card_file, "r") as text, pytest.raises(TypeError, match="binary mode"):
        tgafilter.read(text)


def test_a_file_object_is_read_within_the_limit_and_refused_past_it(card_file):
    data = card_file.read_bytes()
    assert tgafilter.info(io.BytesIO(data), max_bytes=len(data))["header"]["width"] == 5
    with pytest.raises(tgafilter.TgaError) as refused:
        tgafilter.info(io.BytesIO(data), max_bytes=len(data) - 1)
    assert str(refused.value) == f"<file>: holds more than {len(data) - 1:,} bytes (max_bytes)"
    with open("/dev/zero", "rb") as endless, pytest.raises(tgafilter.TgaError, match="/dev/zero"):
        tgafilter.check(endless, max_bytes=1 << 20)


class WritesNothing(io.RawIOBase):
    """A file object whose write() says it wrote nothing, or fails with -1;
    it gives up after many calls, so that a caller that spins fails."""

    def __init__(self, answer):
        self.answer = answer
        self.calls = 0

    def writable(self):
        return True

    def write(self, data):
        self.calls += 1
        if self.calls > 100:
            raise AssertionError("write() called again and again")
        return self.answer


@pytest.mark.parametrize("answer", [0, -1])
def test_a_file_object_that_writes_nothing_is_an_os_error_at_once(answer, card):
    target = WritesNothing(answer)
    with pytest.raises(OSError, match="wrote nothing"):
        tgafilter.write(target, card)
    assert target.calls == 1


def test_any_buffer_of_bytes_is_a_source_and_is_let_go_after_the_read(card_file, card):
    data = bytearray(card_file.read_bytes())
    numpy.testing.assert_array_equal(tgafilter.read(data), card)
    numpy.testing.assert_array_equal(tgafilter.read(numpy.frombuffer(data, numpy.uint8)), card)
    data += b"more"  # a bytearray still held by the read could not grow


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


def test_the_public_names_are_those_of_all_and_the_package_carries_its_types():
    public = {name for name in dir(tgafilter) if not name.startswith("_")}
    assert public == set(tgafilter.__all__) - {"__version__"}
    assert (pathlib.Path(tgafilter.__file__).parent / "py.typed").exists()
    assert tgafilter.TgaError.__module__ == "tgafilter"
