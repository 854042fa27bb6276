"""info, check, read and write: the package's functions."""

from __future__ import annotations

import json
import operator
import os
import warnings
from typing import Any, Iterable, Optional, Tuple, Union

import numpy

from . import _native
from ._errors import TgaWarning
from ._files import MOST_FILE_BYTES, source_of, target_of

# A path, a bytes-like object or a binary file object.
Source = Union[str, os.PathLike, bytes, bytearray, memoryview, Any]
# A path, a bytearray or a binary file object.
Target = Union[str, os.PathLike, bytearray, Any]

ORIGINS = _native.ORIGINS  # the host's names of the first stored pixel
DEPTHS = (8, 16, 24, 32)
ALPHA_CHOICES = _native.ALPHA_CHOICES  # the host's ways of taking the byte beside the colour
CHANNELS = ("rgba", "auto")
MOST_IMAGE_ID_BYTES = 255
MOST_ROWS = 2**31 - 1  # the module's FirstRow and RowCount are 32-bit


def _warn(lines: Iterable[str], stacklevel: int = 3) -> None:
    """Warns from the line of the caller's caller (stacklevel 3), or further out."""
    for line in lines:
        if line:
            warnings.warn(line, TgaWarning, stacklevel=stacklevel)


def _choice(name: str, value: Any, choices: Tuple[str, ...]) -> str:
    if value not in choices:
        raise ValueError(f"{name}: {value!r} is not one of {', '.join(choices)}")
    return value


def check_alpha(alpha: str) -> None:
    _choice("alpha", alpha, ALPHA_CHOICES)


def info(source: Source, *, max_bytes: int = MOST_FILE_BYTES) -> dict:
    """What ``tgatool info --json`` says of the file, as a dict.

    A file object is read whole, and refused past ``max_bytes``.
    """
    name, data = source_of(source, max_bytes)
    text, _, _, _ = _native.describe(name, data, "auto", packets=True)
    return json.loads(text)


def check(source: Source, *, max_bytes: int = MOST_FILE_BYTES) -> dict:
    """What ``tgatool check --json`` says of the file, as a dict.

    ``"verdict"`` is ``"ok"``, ``"notes"``, ``"warnings"`` or ``"errors"``;
    each of ``"findings"`` has a ``"severity"``, a ``"code"``, a
    ``"message"`` and, where it has one, the byte ``"offset"`` and the
    ``"row"``. A file that cannot be read is a finding, not an exception.
    """
    name, data = source_of(source, max_bytes)
    return json.loads(_native.check(name, data))


def _band(rows: Optional[Tuple[int, int]]) -> Tuple[int, int]:
    if rows is None:
        return 0, _native.ALL_ROWS
    first, count = (operator.index(value) for value in rows)  # TypeError for a float
    if not (0 <= first <= MOST_ROWS and 1 <= count <= MOST_ROWS):
        raise ValueError(f"rows: ({first}, {count}) needs a first row from 0 and a count "
                         f"from 1, both at most {MOST_ROWS}")
    return first, count


def read(source: Source, rows: Optional[Tuple[int, int]] = None, alpha: str = "auto", *,
         channels: str = "rgba", partial: bool = False, out: Optional[numpy.ndarray] = None,
         max_bytes: int = MOST_FILE_BYTES) -> numpy.ndarray:
    """The picture as a uint8 array, top row first: (H, W, 4) RGBA.

    ``rows=(first, count)`` reads ``count`` rows from row ``first``, counted
    from the top, as ``tgatool decode --rows first:count`` does. ``alpha``,
    one of ``ALPHA_CHOICES``, as ``tgatool decode --alpha``: ``"auto"`` takes
    the byte beside the colour as alpha as other readers do, unless it is 0
    in every pixel; ``"declared"`` as the file's TGA 2.0 fields say;
    ``"keep"`` as it stands, even 0 everywhere; ``"opaque"`` never.
    ``channels="auto"`` gives the picture's own: (H, W) for grey, (H, W, 3)
    for opaque colour, (H, W, 4) with alpha. ``partial=True`` reads a file
    cut short as ``tgatool decode --partial`` does: the rows it holds, the
    rest 0 (transparent), with a ``TgaWarning``. ``out``, a C-contiguous
    uint8 array of the picture's shape, is filled instead of a new array.
    A file object is read whole, and refused past ``max_bytes``.
    """
    check_alpha(alpha)
    _choice("channels", channels, CHANNELS)
    first, count = _band(rows)
    name, data = source_of(source, max_bytes)
    picture, lines, _, _ = _native.load(name, data, first, count, alpha, channels, bool(partial),
                                        out)
    _warn(lines)
    return picture


def _picture(array: Any) -> numpy.ndarray:
    array = numpy.asarray(array)
    if array.dtype != numpy.uint8:
        raise TypeError(f"array: the picture must be of uint8, not {array.dtype}")
    if array.ndim not in (2, 3) or (array.ndim == 3 and array.shape[2] not in (3, 4)):
        raise ValueError(f"array: the picture must be (H, W), (H, W, 3) or (H, W, 4), "
                         f"not {array.shape}")
    return array


def _image_id(image_id: Any) -> bytes:
    if isinstance(image_id, str):
        raise TypeError("image_id: bytes, not str (give text.encode())")
    try:
        data = bytes(memoryview(image_id))
    except TypeError:
        raise TypeError(f"image_id: bytes, not {type(image_id).__name__}") from None
    if len(data) > MOST_IMAGE_ID_BYTES:
        raise ValueError(f"image_id: {len(data)} bytes, at most {MOST_IMAGE_ID_BYTES} fit")
    return data


def write(target: Target, array: Any, depth: Optional[int] = None, rle: bool = False,
          origin: str = "bottom-left", *, image_id: bytes = b"", tga1: bool = False,
          sync: bool = True) -> None:
    """Writes the picture as ``tgatool encode`` does, the same bytes.

    ``array`` is (H, W) grey, (H, W, 3) RGB or (H, W, 4) RGBA, of uint8, top
    row first. Without ``depth``, 32 bits when any alpha is below 255, else
    24 (8 for a grey picture). Dropped alpha is a ``TgaWarning``.
    ``image_id``, up to 255 bytes, goes behind the header. The file ends in
    tgatool's TGA 2.0 extension area (software ID, version, time of writing)
    and footer, unless ``tga1``. A path is written through a temporary file
    beside it: on failure nothing is left behind and an existing file stays
    as it was; it is flushed to disk before it takes the path's place unless
    ``sync=False`` (``tgatool --no-sync``).
    """
    save_picture(target, _picture(array), None, depth, rle, origin, image_id, tga1, sync)


def save_picture(target: Target, picture: numpy.ndarray, palette: Optional[bytes],
                 depth: Optional[int], rle: bool, origin: str, image_id: Any, tga1: bool,
                 sync: bool) -> None:
    """write() of a checked picture; a (H, W) picture is indices into
    palette (R, G, B bytes), or into the grey ramp without one."""
    if depth is not None and depth not in DEPTHS:
        raise ValueError(f"depth: {depth} is not one of {', '.join(map(str, DEPTHS))}")
    _choice("origin", origin, ORIGINS)
    data_id = _image_id(image_id)
    name, deliver = target_of(target)
    data, line = _native.save(picture, palette, name, deliver is None, depth or 0, bool(rle),
                              origin, data_id, bool(tga1), bool(sync))
    if deliver is not None:
        deliver(data)
    _warn([line], stacklevel=4)  # from write()'s caller
