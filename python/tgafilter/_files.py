"""Sources and targets: paths, bytes-like objects and binary file objects.

Bytes and file objects are handed to the host as memory files, which the
module reads and writes through the host's I/O routines: no temporary file.
"""

import os

BYTES_NAME = "<bytes>"


def _is_path(value):
    return isinstance(value, (str, os.PathLike))


def _object_name(file_object, fallback):
    name = getattr(file_object, "name", None)
    return name if isinstance(name, str) else fallback


def source_of(source):
    """(name, data): data is None for a path, else the file's bytes."""
    if _is_path(source):
        return os.fsdecode(os.fspath(source)), None
    if isinstance(source, bytes):
        return BYTES_NAME, source
    if isinstance(source, (bytearray, memoryview)):
        return BYTES_NAME, bytes(source)
    if hasattr(source, "read"):
        data = source.read()
        if not isinstance(data, bytes):
            raise TypeError("the file object must be opened in binary mode")
        return _object_name(source, "<file>"), data
    raise TypeError(
        f"a source is a path, bytes or a binary file object, not {type(source).__name__}"
    )


def target_of(target):
    """(name, deliver): deliver is None for a path, else what takes the bytes."""
    if _is_path(target):
        return os.fsdecode(os.fspath(target)), None
    if isinstance(target, bytearray):

        def replace_contents(data):
            target[:] = data

        return "<bytearray>", replace_contents
    if hasattr(target, "write"):
        return _object_name(target, "<file>"), lambda data: _write_all(target, data)
    raise TypeError(
        f"a target is a path, a bytearray or a binary file object, not {type(target).__name__}"
    )


def _write_all(file_object, data):
    # A raw file object may take fewer bytes than it is given.
    left = memoryview(data)
    while left:
        written = file_object.write(left)
        if written is None:
            raise BlockingIOError("the file object took none of the bytes")
        left = left[written:]
