"""TGA files through the tgafilter module, as tgatool reads and writes them.

``info``, ``check``, ``read`` and ``write`` run the reference host: the loaded filter
module, the stand-in imaging kernel and the host's rules for alpha, 15-bit
pixels and bands. Loading and saving release the GIL.
"""

import json
import operator
import warnings

import numpy

from . import _native
from ._version import __version__
from ._files import source_of, target_of
from .errors import TgaError, TgaWarning

__all__ = ["info", "check", "read", "write", "TgaError", "TgaWarning"]

ORIGINS = _native.ORIGINS
DEPTHS = (8, 16, 24, 32)
ALPHA_CHOICES = _native.ALPHA_CHOICES
MOST_IMAGE_ID_BYTES = 255
MOST_ROWS = 2**31 - 1  # the module's FirstRow and RowCount are 32-bit


def _warn(lines):
    for line in lines:
        if line:
            warnings.warn(line, TgaWarning, stacklevel=3)


def info(source):
    """What ``tgatool info --json`` says of the file, as a dict."""
    name, data = source_of(source)
    text, _, _ = _native.describe(name, data)
    return json.loads(text)


def check(source):
    """What ``tgatool check --json`` says of the file, as a dict.

    ``"verdict"`` is ``"ok"``, ``"notes"``, ``"warnings"`` or ``"errors"``;
    each of ``"findings"`` has a ``"severity"``, a ``"code"``, a
    ``"message"`` and, where it has one, the byte ``"offset"`` and the
    ``"row"``. A file that cannot be read is a finding, not an exception.
    """
    name, data = source_of(source)
    return json.loads(_native.check(name, data))


def _band(rows):
    if rows is None:
        return 0, _native.ALL_ROWS
    first, count = (operator.index(value) for value in rows)  # TypeError for a float
    if not (0 <= first <= MOST_ROWS and 1 <= count <= MOST_ROWS):
        raise ValueError(f"rows: ({first}, {count}) needs a first row from 0 and a count "
                         f"from 1, both at most {MOST_ROWS}")
    return first, count


def _check_alpha(alpha):
    if alpha not in ALPHA_CHOICES:
        raise ValueError(f"alpha: {alpha!r} is not one of {', '.join(ALPHA_CHOICES)}")


def read(source, rows=None, alpha="auto"):
    """The picture as an (H, W, 4) uint8 RGBA array, top row first.

    ``rows=(first, count)`` reads ``count`` rows from row ``first``, counted
    from the top, as ``tgatool decode --rows first:count`` does. ``alpha``,
    one of ``ALPHA_CHOICES``, as ``tgatool decode --alpha``: ``"auto"`` takes
    the byte beside the colour as alpha as other readers do, unless it is 0
    in every pixel; ``"declared"`` as the file's TGA 2.0 fields say;
    ``"keep"`` as it stands, even 0 everywhere; ``"opaque"`` never.
    """
    _check_alpha(alpha)
    first, count = _band(rows)
    name, data = source_of(source)
    picture, lines = _native.load(name, data, first, count, alpha)
    _warn(lines)
    return picture


def _rgba(array):
    array = numpy.asarray(array)
    if array.dtype != numpy.uint8:
        raise TypeError(f"the picture must be of uint8, not {array.dtype}")
    if array.ndim == 2:
        array = numpy.repeat(array[:, :, numpy.newaxis], 3, axis=2)
    if array.ndim != 3 or array.shape[2] not in (3, 4):
        raise ValueError(f"the picture must be (H, W), (H, W, 3) or (H, W, 4), not {array.shape}")
    if array.shape[2] == 3:
        opaque = numpy.full(array.shape[:2] + (1,), 255, numpy.uint8)
        array = numpy.concatenate((array, opaque), axis=2)
    return numpy.ascontiguousarray(array)


def write(target, array, depth=None, rle=False, origin="bottom-left", *, image_id=b"",
          tga1=False):
    """Writes the picture as ``tgatool encode`` does, the same bytes.

    ``array`` is (H, W) grey, (H, W, 3) RGB or (H, W, 4) RGBA, of uint8, top
    row first. Without ``depth``, 32 bits when any alpha is below 255, else
    24 (8 for a grey picture). Dropped alpha is a ``TgaWarning``.
    ``image_id``, up to 255 bytes, goes behind the header. The file ends in
    tgatool's TGA 2.0 extension area (software ID, version, time of writing)
    and footer, unless ``tga1``. A path is written through a
    temporary file beside it: on failure nothing is left behind and an
    existing file stays as it was.
    """
    if depth is not None and depth not in DEPTHS:
        raise ValueError(f"depth: {depth} is not one of {', '.join(map(str, DEPTHS))}")
    if origin not in ORIGINS:
        raise ValueError(f"origin: {origin!r} is not one of {', '.join(ORIGINS)}")
    image_id = bytes(image_id)
    if len(image_id) > MOST_IMAGE_ID_BYTES:
        raise ValueError(f"image_id: {len(image_id)} bytes, at most {MOST_IMAGE_ID_BYTES} fit")
    rgba = _rgba(array)
    name, deliver = target_of(target)
    data, line = _native.save(rgba, name, deliver is None, depth or 0, bool(rle), origin, image_id,
                              bool(tga1))
    if deliver is not None:
        deliver(data)
    _warn([line])
