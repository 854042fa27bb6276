"""What tgafilter raises and warns."""

from __future__ import annotations


class TgaError(ValueError, OSError):
    """A file the host or the module refused, or failed to read or write.

    ``str(error)`` is the one line tgatool prints for it (without ``tgatool: ``);
    ``error.result`` is the module's or the host's result code. A ``ValueError``
    for bad data and an ``OSError`` as imaging libraries' errors are, as the
    standard library's ``io.UnsupportedOperation`` is both.
    """

    def __init__(self, message: str, result: int) -> None:
        super().__init__(message)
        self.result = result

    def __reduce__(self):
        return type(self), (str(self), self.result)


class TgaWarning(UserWarning):
    """What a picture read or written is not quite (alpha dropped, a band cut)."""


# Shown, pickled and documented as the package's own names.
TgaError.__module__ = TgaWarning.__module__ = "tgafilter"
