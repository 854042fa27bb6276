"""A Pillow plugin that reads and writes TGA files through the module.

After ``register()``, ``Image.open`` reads ``.tga`` files as tgatool does
(mode RGBA when the picture has alpha, else RGB; ``register(alpha=...)``
takes the byte beside the colour as ``read(alpha=...)`` does) and ``im.save(...,
format="TGA")`` writes them through ``fltSave``, with Pillow's option names:
``compression="tga_rle"`` (or ``rle=True``), ``id_section`` (trimmed to 255
bytes, as Pillow does), ``orientation`` (1 top-left, -1 bottom-left) and
``depth``.
"""

import json
import warnings

import numpy
from PIL import Image, ImageFile
# Pillow's own TGA plugin registers itself on import: imported here, before
# register() runs, it cannot replace ours when Pillow loads its plugins later.
from PIL import TgaImagePlugin  # noqa: F401

from . import MOST_IMAGE_ID_BYTES, _check_alpha, _native, read, write
from ._files import BYTES_NAME
from .errors import TgaError

FORMAT = "TGA"
EXTENSIONS = [".tga", ".icb", ".vda", ".vst"]
_alpha_choice = "auto"  # register() sets it


def _accept(prefix):
    # TGA has no signature: a plausible colour-map type and image type.
    return len(prefix) >= 3 and _native.plausible_start(prefix[1], prefix[2])


class TgaFilterImageFile(ImageFile.ImageFile):
    format = FORMAT
    format_description = "Targa, read through tgafilter"

    def _open(self):
        data = self.fp.read()
        try:
            text, decodable, alpha = _native.describe(BYTES_NAME, data, _alpha_choice)
        except TgaError as error:
            raise SyntaxError(str(error)) from error
        if not decodable:
            raise SyntaxError("not a TGA picture the host can decode")
        facts = json.loads(text)
        header = facts["header"]
        self._size = (header["width"], header["height"])
        self.mode = "RGBA" if alpha else "RGB"
        self._pending = data
        self.tile = []
        self.info["orientation"] = 1 if _native.is_top_first(header["imageDescriptor"]) else -1
        if _native.is_run_length_type(header["imageType"]):
            self.info["compression"] = "tga_rle"
        id_length = header["idLength"]
        if id_length:
            self.info["id_section"] = data[_native.HEADER_BYTES : _native.HEADER_BYTES + id_length]
        extension = dict(facts.get("extension", {}))
        extension.pop("size", None)
        self.info.update(extension)

    def load(self):
        if self._pending is not None:
            rgba = read(self._pending, alpha=_alpha_choice)
            self._pending = None
            picture = Image.frombuffer("RGBA", self.size, rgba, "raw", "RGBA", 0, 1)
            self.im = (picture.copy() if self.mode == "RGBA" else picture.convert("RGB")).im
            if self._exclusive_fp and self._close_exclusive_fp_after_loading:
                self.fp.close()
                self.fp = None
        return Image.Image.load(self)


def _picture_array(im):
    if im.mode in ("L", "RGB", "RGBA"):
        return numpy.asarray(im)
    if im.mode == "1":
        return numpy.asarray(im.convert("L"))
    return numpy.asarray(im.convert("RGBA"))


def _save(im, fp, filename):
    options = {**im.info, **im.encoderinfo}
    rle = options.get("rle", options.get("compression") == "tga_rle")
    origin = "top-left" if options.get("orientation", -1) > 0 else "bottom-left"
    image_id = bytes(options.get("id_section", b""))
    if len(image_id) > MOST_IMAGE_ID_BYTES:
        # As Pillow's own plugin does.
        image_id = image_id[:MOST_IMAGE_ID_BYTES]
        warnings.warn("id_section has been trimmed to 255 characters")
    write(fp, _picture_array(im), depth=options.get("depth"), rle=rle, origin=origin,
          image_id=image_id)


def register(alpha="auto"):
    """Makes Pillow read and write TGA files through the module, taking
    alpha as ``read(alpha=...)`` does."""
    global _alpha_choice
    _check_alpha(alpha)
    _alpha_choice = alpha
    Image.register_open(FORMAT, TgaFilterImageFile, _accept)
    Image.register_save(FORMAT, _save)
    Image.register_extensions(FORMAT, EXTENSIONS)
    Image.register_mime(FORMAT, "image/x-tga")


__all__ = ["register", "TgaFilterImageFile"]
