"""Batches of files converted on a Dask cluster, one task per file.

``convert(files, out_dir)`` decodes TGA files to PNG (or, with
``command="encode"``, PNG, JPEG or TGA files to TGA) as ``tgatool decode -o`` and
``encode -o`` do, the same bytes, on a ``distributed.Client`` given or on a
local cluster of worker processes started for the batch. A failed file
never stops the batch: every file gets an ``Outcome``, in argument order.
"""

from __future__ import annotations

import contextlib
import dataclasses
import os
import re
import subprocess
import sys
from typing import (Any, Callable, Dict, Iterable, Iterator, List, Optional, Sequence, Set,
                    Tuple)

from .. import _native

__all__ = ["Outcome", "convert", "plan"]

CONVERSIONS = {"decode": (".png", _native.decode_to_png), "encode": (".tga", _native.encode_to_tga)}


# How long the local cluster may take to stop before it is killed.
STOP_SECONDS = 30
# The local cluster's process runs from python -c, a main module that its
# workers do not run again, and finds the package where the caller found it
# when it is not found before.
_PACKAGE_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_START_CLUSTER = ("import sys; sys.path.append(sys.argv[1]); "
                  "from tgafilter.batch._local_cluster import main; main(sys.argv[2:])")

# The temporary file a conversion writes beside its output until it is
# complete: ".NAME.tgatool-PID.tmp", or "-PID-N.tmp".
_TEMPORARY_FILE = re.compile(r"\.(?P<name>.+)\.tgatool-(?P<pid>[0-9]+)(-[0-9]+)?\.tmp")


@dataclasses.dataclass(frozen=True)
class Outcome:
    file: str  # the input, as given
    output: str  # the output written, or that would have been
    error: Optional[str] = None  # the one-line message when the file failed
    warnings: Tuple[str, ...] = ()  # what the picture is not quite, one line each

    @property
    def ok(self) -> bool:
        return self.error is None


def plan(files: Iterable[str], out_dir: Optional[str], command: str) -> List[Tuple[str, str]]:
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


def convert_file(command: str, file: str, output: str) -> Tuple[Optional[str], List[str], int]:
    """The task: (error or None, warnings, the worker's process ID). Never
    raises, so that a failed file is an outcome rather than a lost task."""
    _, conversion = CONVERSIONS[command]
    error, warnings = conversion(file, output)
    return error, warnings, os.getpid()


def _check_workers(client) -> None:
    """Stops, in one line, at the first worker that cannot import the
    package, before any task is sent: each would fail on every file."""
    imported = client.run(exec, "import tgafilter._native", on_error="return")
    for worker, result in sorted(imported.items()):
        if isinstance(result, BaseException):
            raise ImportError(
                f"{worker}: the worker cannot import tgafilter ({result}); start each worker "
                f"from the environment that has the package: python -m "
                f"distributed.cli.dask_worker {client.scheduler.address}")


def _leftovers(pairs: Sequence[Tuple[str, str]], pids: Set[int]) -> Dict[str, List[str]]:
    """Removes the temporary files that tasks of this batch left beside their
    outputs (a task lost with its worker and run again elsewhere leaves its
    own), and names, by output, those it cannot remove or that processes
    other than the batch's workers left."""
    outputs_by_folder: Dict[str, Dict[str, str]] = {}
    for _, output in pairs:
        folder, name = os.path.split(os.path.abspath(output))
        outputs_by_folder.setdefault(folder, {})[name] = output
    lines: Dict[str, List[str]] = {}
    for folder, outputs in outputs_by_folder.items():
        try:
            entries = os.listdir(folder)
        except OSError:
            continue
        for entry in entries:
            found = _TEMPORARY_FILE.fullmatch(entry)
            if not found or found["name"] not in outputs:
                continue
            path = os.path.join(folder, entry)
            output = outputs[found["name"]]
            if int(found["pid"]) not in pids:
                lines.setdefault(output, []).append(
                    f"{path}: a temporary file of another process, left as it is")
                continue
            try:
                os.remove(path)
            except FileNotFoundError:
                pass
            except OSError as error:
                lines.setdefault(output, []).append(
                    f"{path}: a lost task's temporary file, which cannot be removed: "
                    f"{error.strerror}")
    return lines


def _as_given(line: str, pair: Tuple[str, str]) -> str:
    """The line naming the input or output as the caller gave it: tasks get
    absolute paths, which workers in other folders need."""
    for given in pair:
        absolute = os.path.abspath(given)
        if line.startswith(absolute + ": "):
            return given + line[len(absolute):]
    return line


def _outcomes(client, command: str, pairs: Sequence[Tuple[str, str]], out_dir: Optional[str],
              on_done: Callable[[int, int], None]) -> List[Outcome]:
    from distributed import as_completed

    _check_workers(client)
    if out_dir is not None:
        os.makedirs(out_dir, exist_ok=True)
    pids = set(client.run(os.getpid).values())
    futures = [
        client.submit(convert_file, command, os.path.abspath(file), os.path.abspath(output),
                      pure=False)
        for file, output in pairs
    ]
    for done, _ in enumerate(as_completed(futures), start=1):
        on_done(done, len(futures))
    results = []
    for (file, output), future in zip(pairs, futures):
        try:
            error, warnings, pid = future.result()
            pids.add(pid)
        except Exception as failure:  # the task itself was lost: a worker died
            error, warnings = f"{file}: the task failed: {failure}", ()
        results.append((error, warnings))
    left = _leftovers(pairs, pids)
    return [Outcome(file, output, error and _as_given(error, (file, output)),
                    tuple(_as_given(line, (file, output)) for line in warnings)
                    + tuple(left.get(output, ())))
            for (file, output), (error, warnings) in zip(pairs, results)]


@contextlib.contextmanager
def local_client(workers: Optional[int] = None) -> Iterator[Any]:
    """A Client of a local cluster of workers processes (default: one per
    core), run by a process of its own (see _local_cluster) and stopped at
    the end."""
    from distributed import Client

    count = workers or os.cpu_count() or 1
    # The process writes the scheduler's address to a pipe of its own;
    # its workers write where the caller's output goes. A session of its
    # own: a Ctrl-C reaches the caller alone, which then stops it.
    reader, writer = os.pipe()
    try:
        process = subprocess.Popen(
            [sys.executable, "-c", _START_CLUSTER, _PACKAGE_ROOT, str(count), str(writer)],
            stdin=subprocess.PIPE, pass_fds=(writer,), start_new_session=True)
    finally:
        os.close(writer)
    try:
        with open(reader) as addresses:
            address = addresses.readline().strip()
        if not address:
            raise OSError(f"the cluster did not start (exit status {process.wait()})")
        with Client(address) as client:
            client.wait_for_workers(count)
            yield client
    finally:
        process.stdin.close()  # which stops it
        try:
            process.wait(STOP_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def convert(files: Iterable[str], out_dir: Optional[str] = None, client=None, *,
            command: str = "decode", workers: Optional[int] = None,
            on_done: Callable[[int, int], None] = lambda done, total: None) -> List[Outcome]:
    """The outcomes of converting files, in their order. Without client, on a
    local cluster of workers processes (default: one per core), stopped at
    the end. on_done(done, total) is called as each file is finished."""
    pairs = plan(files, out_dir, command)
    if not pairs:
        return []
    if client is not None:
        return _outcomes(client, command, pairs, out_dir, on_done)
    with local_client(workers) as own:
        return _outcomes(own, command, pairs, out_dir, on_done)
