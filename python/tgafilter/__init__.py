"""TGA files through the tgafilter module, as tgatool reads and writes them.

``info``, ``check``, ``read`` and ``write`` run the reference host: the loaded filter
module, the stand-in imaging kernel and the host's rules for alpha, 15-bit
pixels and bands. Loading and saving release the GIL. ``tgafilter.pillow``
is a Pillow plugin over them; ``tgafilter.batch`` converts files on Dask.
"""

from ._api import ALPHA_CHOICES, ORIGINS, check, info, read, write
from ._errors import TgaError, TgaWarning
from ._version import __version__

__all__ = ["info", "check", "read", "write", "TgaError", "TgaWarning", "ALPHA_CHOICES",
           "ORIGINS", "__version__"]
