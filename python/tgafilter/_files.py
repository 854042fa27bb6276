"""Sources and targets: paths, bytes-like objects and binary file objects.

Bytes-like sources are read where they lie and file objects are read whole
into memory (within a limit, as tgatool reads standard input); the module
reads both through the host's I/O routines, never through a temporary file.
"""

from __future__ import annotations

import io
import os
from typing import Any, Callable, Optional, Tuple

from ._errors import TgaError

BYTES_NAME = "<bytes>"
# What tgatool reads of standard input at most: the host's routines tell
# positions in 32 bits.
MOST_FILE_BYTES = 2**31 - 1
READ_FAILED = -7  # RESULT_READ_FAILED
_CHUNK_BYTES = 16 << 20


def _is_path(value: Any) -> bool:
    return isinstance(value, (str, os.PathLike))


def _object_name(file_object: Any, fallback: str) -> str:
    name = getattr(file_object, "name", None)
    return name if isinstance(name, str) else fallback


def _is_buffer(value: Any) -> bool:
    try:
        memoryview(value).release()
    except TypeError:
        return False
    return True


def _is_text(file_object: Any) -> bool:
    return isinstance(file_object, io.TextIOBase)


def _limit_words(max_bytes: int) -> str:
    if max_bytes == MOST_FILE_BYTES:
        return "the 2 GiB a file may have here"
    return f"{max_bytes:,} bytes (max_bytes)"


def _read_whole(file_object: Any, name: str, max_bytes: int) -> bytes:
    """The rest of the file object, refused once it is past max_bytes."""
    chunks = []
    total = 0
    while True:
        chunk = file_object.read(min(_CHUNK_BYTES, max_bytes + 1 - total))
        if not chunk:
            break
        if not isinstance(chunk, (bytes, bytearray)):
            raise TypeError(f"source: {name} is opened in text mode; open it in binary mode")
        chunks.append(chunk)
        total += len(chunk)
        if total > max_bytes:
            raise TgaError(f"{name}: holds more than {_limit_words(max_bytes)}", READ_FAILED)
    return b"".join(chunks)


def _rest_of(stream: io.BytesIO, max_bytes: int) -> memoryview:
    """What is left of a BytesIO, read as read() would but not copied: its
    value is a bytes object it shares until it is written to again."""
    start = stream.tell()
    rest = memoryview(stream.getvalue())[start:]
    if len(rest) > max_bytes:
        raise TgaError(f"<file>: holds more than {_limit_words(max_bytes)}", READ_FAILED)
    stream.seek(start + len(rest))
    return rest


def source_of(source: Any, max_bytes: int = MOST_FILE_BYTES) -> Tuple[str, Any]:
    """(name, data): data is None for a path, else an object whose buffer
    holds the file's bytes (a bytes-like source itself, read where it lies)."""
    if _is_path(source):
        return os.fsdecode(os.fspath(source)), None
    if _is_buffer(source):
        return BYTES_NAME, source
    if isinstance(source, io.BytesIO):
        return _object_name(source, "<file>"), _rest_of(source, max_bytes)
    if hasattr(source, "read"):
        name = _object_name(source, "<file>")
        if _is_text(source):
            raise TypeError(f"source: {name} is opened in text mode; open it in binary mode")
        return name, _read_whole(source, name, max_bytes)
    raise TypeError(
        f"source: a path, a bytes-like object or a binary file object, "
        f"not {type(source).__name__}"
    )


def target_of(target: Any) -> Tuple[str, Optional[Callable[[Any], None]]]:
    """(name, deliver): deliver is None for a path, else what takes the bytes."""
    if _is_path(target):
        return os.fsdecode(os.fspath(target)), None
    if isinstance(target, bytearray):

        def replace_contents(data):
            target[:] = memoryview(data)

        return "<bytearray>", replace_contents
    if hasattr(target, "write"):
        name = _object_name(target, "<file>")
        if _is_text(target):
            raise TypeError(f"target: {name} is opened in text mode; open it in binary mode")
        if _is_empty_bytes_io(target):
            return name, lambda data: _hand_over(target, data)
        return name, lambda data: _write_all(target, data)
    raise TypeError(
        f"target: a path, a bytearray or a binary file object, not {type(target).__name__}"
    )


def _is_empty_bytes_io(file_object: Any) -> bool:
    if type(file_object) is not io.BytesIO or file_object.tell() != 0:
        return False
    with file_object.getbuffer() as contents:
        return contents.nbytes == 0


def _hand_over(stream: io.BytesIO, data: bytes) -> None:
    """An empty BytesIO made to hold data as write() would, without the copy
    write() makes: initialised with a bytes object, a BytesIO shares it
    until it is written to again."""
    stream.__init__(data)
    stream.seek(0, io.SEEK_END)


def _write_all(file_object: Any, data: Any) -> None:
    # A raw file object may take fewer bytes than it is given.
    left = memoryview(data).cast("B")
    while left:
        written = file_object.write(left)
        if written is None:
            raise BlockingIOError("the file object took none of the bytes")
        if written <= 0:
            raise OSError(f"the file object wrote nothing (its write returned {written})")
        left = left[written:]
