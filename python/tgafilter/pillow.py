"""A Pillow plugin that reads and writes TGA files through the module.

After ``register()``, ``Image.open`` reads ``.tga`` files as the host shows
them, in the modes Pillow's own plugin gives: ``L`` for grey, ``LA`` for
grey with alpha, ``P`` with its palette for colour-mapped files, ``RGB`` or
``RGBA`` for true colour as the host finds alpha (``register(alpha=...)``
takes the byte beside the colour as ``read(alpha=...)`` does). Opening reads the header,
the footer and the extension area only; ``load()`` decodes straight into
the image's memory. A file cut short raises ``OSError`` at ``load()``, or
with ``ImageFile.LOAD_TRUNCATED_IMAGES`` gives the rows it holds; one whose
image ID or colour map the host refuses raises ``TgaError`` (an ``OSError``)
at ``load()``, in the host's words.
``im.save(..., format="TGA")`` writes through ``fltSave`` with Pillow's
option names: ``compression="tga_rle"`` (or ``rle=True``), ``id_section``
(trimmed to 255 bytes, as Pillow does), ``orientation`` (1 top-left, -1
bottom-left) and ``depth``.
"""

from __future__ import annotations

import json
import warnings
from typing import Any, Optional

import numpy
from PIL import Image, ImageFile, ImagePalette
# Pillow's own TGA plugin registers itself on import: imported here, before
# register() runs, it cannot replace ours when Pillow loads its plugins later.
from PIL import TgaImagePlugin  # noqa: F401

from . import _native
from ._api import MOST_IMAGE_ID_BYTES, check_alpha, save_picture
from ._errors import TgaError

__all__ = ["register", "TgaFilterImageFile"]

FORMAT = "TGA"
EXTENSIONS = [".tga", ".icb", ".vda", ".vst"]
READ_FAILED = -7  # RESULT_READ_FAILED
_alpha_choice = "auto"  # register() sets it

# (kind, alpha) -> (Pillow's mode, the pixels the host writes into its
# memory): one byte of grey or index, or four bytes, which is how Pillow
# holds RGB (a fourth byte unused), RGBA and LA (grey in the first byte,
# alpha in the fourth) alike.
_MODES = {
    ("grey", False): ("L", "single"),
    ("grey", True): ("LA", "rgba"),
    ("colour-mapped", False): ("P", "single"),  # the host takes no alpha from colour maps
    ("colour", False): ("RGB", "rgba"),
    ("colour", True): ("RGBA", "rgba"),
}


def _accept(prefix: bytes) -> bool:
    # TGA has no signature: a plausible colour-map type and image type.
    return len(prefix) >= 3 and _native.plausible_start(prefix[1], prefix[2])


def _row_table(core: Any) -> Optional[int]:
    """The address of the table of row addresses of Pillow's image memory,
    or None where this Pillow does not tell it."""
    return dict(getattr(core, "unsafe_ptrs", ())).get("image") or None


class TgaFilterImageFile(ImageFile.ImageFile):
    format = FORMAT
    format_description = "Targa, read through tgafilter"

    def _open(self) -> None:
        self._start = self.fp.tell()
        try:
            text, pictured, alpha, kind = _native.describe(self._name(), self.fp, _alpha_choice,
                                                           packets=False)
        except TgaError as error:
            raise SyntaxError(str(error)) from error
        facts = json.loads(text)
        # A header that describes no picture the host can show leaves the file
        # to Pillow's other plugins, as Pillow's own TGA plugin does: other
        # formats' headers may pass for TGA's. What the host refuses of a
        # pictured file's data, load() raises as an OSError in its words.
        if not pictured:
            raise SyntaxError(facts.get("why", "not a TGA picture the host can show"))
        header = facts["header"]
        self._size = (header["width"], header["height"])
        self.mode, self._pixels = _MODES[kind, alpha]
        self.tile = []
        self._pending = True
        self.info["orientation"] = 1 if _native.is_top_first(header["imageDescriptor"]) else -1
        if _native.is_run_length_type(header["imageType"]):
            self.info["compression"] = "tga_rle"
        if header["idLength"]:
            self.fp.seek(self._start + _native.HEADER_BYTES)
            self.info["id_section"] = self.fp.read(header["idLength"])
        extension = dict(facts.get("extension", {}))
        extension.pop("size", None)
        self.info.update(extension)

    def _name(self) -> str:
        return self.filename if isinstance(self.filename, str) and self.filename else "<file>"

    def load(self):
        if self._pending:
            self.im = self._decoded()
            self._pending = False
            if self._exclusive_fp and self._close_exclusive_fp_after_loading:
                self.fp.close()
                self.fp = None
        return Image.Image.load(self)

    def _decoded(self):
        """Pillow's image memory with the picture decoded into it."""
        core = Image.core.new(self.mode, self.size)
        rows = _row_table(core)
        if rows is None:
            raise OSError("this Pillow does not tell where its image memory lies "
                          "(ImagingCore.unsafe_ptrs), which tgafilter.pillow decodes into")
        self.fp.seek(self._start)
        width, height = self.size
        _, present, cut, palette = _native.load_rows(self._name(), self.fp, rows, width, height,
                                                     self._pixels, _alpha_choice, True)
        if cut and not ImageFile.LOAD_TRUNCATED_IMAGES:
            raise TgaError(f"image file is truncated: {present:,} of {height:,} stored rows "
                           "present", READ_FAILED)
        if palette is not None and self.mode == "P":
            self.palette = ImagePalette.raw("RGB", palette)
        return core


def _picture_of(im: Image.Image):
    """(array, palette): indices and their R, G, B palette for a colour-mapped
    picture without transparency, grey for L, else RGB or RGBA."""
    if im.mode == "P" and "transparency" not in im.info and im.palette.mode == "RGB":
        return numpy.asarray(im), bytes(im.getpalette("RGB"))
    if im.mode in ("L", "RGB", "RGBA"):
        return numpy.asarray(im), None
    if im.mode == "1":
        return numpy.asarray(im.convert("L")), None
    return numpy.asarray(im.convert("RGBA")), None


def _save(im: Image.Image, fp: Any, filename: str) -> None:
    options = {**im.info, **im.encoderinfo}
    rle = options.get("rle", options.get("compression") == "tga_rle")
    origin = "top-left" if options.get("orientation", -1) > 0 else "bottom-left"
    image_id = bytes(options.get("id_section", b""))
    if len(image_id) > MOST_IMAGE_ID_BYTES:
        # As Pillow's own plugin does.
        image_id = image_id[:MOST_IMAGE_ID_BYTES]
        warnings.warn("id_section has been trimmed to 255 characters")
    picture, palette = _picture_of(im)
    save_picture(fp, picture, palette, options.get("depth"), rle, origin, image_id, False, True)


def register(alpha: str = "auto") -> None:
    """Makes Pillow read and write TGA files through the module, taking
    alpha as ``read(alpha=...)`` does."""
    global _alpha_choice
    check_alpha(alpha)
    _alpha_choice = alpha
    Image.register_open(FORMAT, TgaFilterImageFile, _accept)
    Image.register_save(FORMAT, _save)
    Image.register_extensions(FORMAT, EXTENSIONS)
    Image.register_mime(FORMAT, "image/x-tga")
