"""Batches of files converted on a Dask cluster, one task per file.

``convert(files, out_dir)`` decodes TGA files to PNG (or, with
``command="encode"``, PNG or TGA files to TGA) as ``tgatool decode -o`` and
``encode -o`` do, the same bytes, on a ``distributed.Client`` given or on a
``LocalCluster`` of worker processes started for the batch. A failed file
never stops the batch: every file gets an ``Outcome``, in argument order.
"""

import dataclasses
import os

from .. import _native
from ..errors import TgaError

__all__ = ["Outcome", "convert", "plan"]

CONVERSIONS = {"decode": (".png", _native.decode_to_png), "encode": (".tga", _native.encode_to_tga)}


@dataclasses.dataclass(frozen=True)
class Outcome:
    file: str  # the input, as given
    output: str  # the output written, or that would have been
    error: str = None  # the one-line message when the file failed
    warnings: tuple = ()  # what the picture is not quite, one line each

    @property
    def ok(self):
        return self.error is None


def plan(files, out_dir, command):
    """[(input, output)]: each output DIR/stem + extension, or beside its
    input without out_dir. ValueError when an output would overwrite an
    input or another output, before anything is converted."""
    if command not in CONVERSIONS:
        raise ValueError(f"command: {command!r} is not one of {', '.join(CONVERSIONS)}")
    extension, _ = CONVERSIONS[command]
    pairs = []
    for file in map(os.fspath, files):
        stem = os.path.splitext(os.path.basename(file))[0]
        folder = out_dir if out_dir is not None else os.path.dirname(file)
        pairs.append((file, os.path.join(folder, stem + extension)))
    inputs = {os.path.abspath(file) for file, _ in pairs}
    seen = set()
    for file, output in pairs:
        where = os.path.abspath(output)
        if where in inputs:
            raise ValueError(f"{file}: the output {output} would overwrite an input")
        if where in seen:
            raise ValueError(f"{file}: the output {output} is also another input's output")
        seen.add(where)
    return pairs


def convert_file(command, file, output):
    """The task: (error or None, warnings). Never raises, so that a failed
    file is an outcome rather than a lost task."""
    _, conversion = CONVERSIONS[command]
    try:
        return None, tuple(conversion(file, output))
    except (TgaError, OSError) as error:
        return str(error), ()


def _as_given(line, pair):
    """The line naming the input or output as the caller gave it: tasks get
    absolute paths, which workers in other folders need."""
    for given in pair:
        absolute = os.path.abspath(given)
        if line.startswith(absolute + ": "):
            return given + line[len(absolute):]
    return line


def _outcomes(client, command, pairs, on_done):
    from distributed import as_completed

    futures = [
        client.submit(convert_file, command, os.path.abspath(file), os.path.abspath(output),
                      pure=False)
        for file, output in pairs
    ]
    for done, _ in enumerate(as_completed(futures), start=1):
        on_done(done, len(futures))
    outcomes = []
    for (file, output), future in zip(pairs, futures):
        try:
            error, warnings = future.result()
        except Exception as failure:  # the task itself was lost: a worker died
            error, warnings = f"{file}: the task failed: {failure}", ()
        outcomes.append(Outcome(file, output, error and _as_given(error, (file, output)),
                                tuple(_as_given(line, (file, output)) for line in warnings)))
    return outcomes


def local_cluster(workers=None):
    """A LocalCluster of worker processes, one thread each, on the loopback
    address and with no dashboard."""
    from distributed import LocalCluster

    return LocalCluster(n_workers=workers or os.cpu_count(), threads_per_worker=1,
                        processes=True, host="127.0.0.1", dashboard_address=None)


def convert(files, out_dir=None, client=None, *, command="decode", workers=None,
            on_done=lambda done, total: None):
    """The outcomes of converting files, in their order. Without client, on a
    LocalCluster of workers processes (default: one per core), stopped at
    the end. on_done(done, total) is called as each file is finished."""
    from distributed import Client

    pairs = plan(files, out_dir, command)
    if not pairs:
        return []
    if out_dir is not None:
        os.makedirs(out_dir, exist_ok=True)
    if client is not None:
        return _outcomes(client, command, pairs, on_done)
    with local_cluster(workers) as cluster, Client(cluster) as own:
        return _outcomes(own, command, pairs, on_done)
