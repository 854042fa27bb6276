"""What tgafilter raises and warns."""


class TgaError(ValueError):
    """A file the host or the module refused, or failed to read or write.

    ``str(error)`` is the one line tgatool prints for it (without ``tgatool: ``);
    ``error.result`` is the module's or the host's result code.
    """

    def __init__(self, message, result):
        super().__init__(message)
        self.result = result


class TgaWarning(UserWarning):
    """What a picture read or written is not quite (alpha dropped, a band cut)."""
