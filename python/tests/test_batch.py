"""Batches on Dask: the local cluster of two processes, and a scheduler with two
workers started as separate processes on the loopback address. The outputs
are the bytes tgatool decode -o and encode -o write."""

import contextlib
import ipaddress
import os
import pathlib
import socket
import subprocess
import sys
import urllib.error
import urllib.request

import psutil
import pytest

import tgafilter.batch
from support import corpus_files, make_card, run_tool, save_png, without_stamp

START_TIMEOUT = 60
STOP_TIMEOUT = 15


@pytest.fixture(scope="module")
def inputs(tmp_path_factory):
    """The corpus (or, without it, generated files), then a broken file, then a good one."""
    folder = tmp_path_factory.mktemp("inputs")
    files = corpus_files()
    if not files:
        for name in ("a", "b"):
            files.append(folder / f"{name}.tga")
            tgafilter.write(files[-1], make_card())
    broken = folder / "broken.tga"
    broken.write_bytes(b"\x00\x00\x02" + bytes(20))
    last = folder / "last.tga"
    tgafilter.write(last, make_card(), rle=True)
    return [*files, broken, last]


@pytest.fixture(scope="module")
def tool_decoded(inputs, tmp_path_factory):
    """(folder, the tool's line about the broken file)."""
    folder = tmp_path_factory.mktemp("tool")
    decoded = run_tool("decode", "-o", folder, *inputs, check=False)
    broken = [line for line in decoded.stderr.splitlines() if "broken.tga" in line]
    return folder, broken[0].removeprefix("tgatool: ")


def run_batch(*arguments, environment=None):
    return subprocess.run([sys.executable, "-m", "tgafilter.batch", *map(str, arguments)],
                          capture_output=True, text=True, timeout=300, env=environment)


def assert_same_outputs(inputs, produced, tool_decoded):
    expected, _ = tool_decoded
    for tga in inputs:
        name = tga.stem + ".png"
        if tga.name == "broken.tga":
            assert not (produced / name).exists()
        else:
            assert (produced / name).read_bytes() == (expected / name).read_bytes(), name


def assert_one_failure_reported(completed, inputs, tool_decoded):
    _, tool_line = tool_decoded
    assert completed.returncode == 1, completed.stderr
    lines = completed.stderr.splitlines()
    assert [line for line in lines if "broken.tga" in line] == [f"tgafilter.batch: {tool_line}"]
    assert lines[-1].startswith(f"tgafilter.batch: {len(inputs) - 1} converted, 1 failed")


def test_a_batch_on_a_local_cluster_writes_the_tools_bytes(inputs, tool_decoded, tmp_path):
    completed = run_batch("decode", "-o", tmp_path, "--workers", 2, *inputs)
    assert_one_failure_reported(completed, inputs, tool_decoded)
    assert_same_outputs(inputs, tmp_path, tool_decoded)


def test_encode_on_a_local_cluster_writes_the_tools_bytes(tmp_path):
    inputs = [save_png(make_card(height=4 + n, width=3), tmp_path / f"card{n}.png")
              for n in range(3)]
    # A JPEG turned by its EXIF orientation.
    inputs.append(pathlib.Path(os.environ["TGAFILTER_SOURCE"]) / "tests/data/jpeg/turned.jpg")
    # A TGA file with an image ID and an extension area with a postage stamp.
    inputs += [tga for tga in corpus_files() if tga.name == "utc16.tga"]
    by_tool = run_tool("encode", "-o", tmp_path / "tool", *inputs)
    completed = run_batch("encode", "-o", tmp_path / "batch", "--workers", 2, *inputs)
    assert completed.returncode == 0, completed.stderr
    tool_notes = [line.replace("tgatool: ", "tgafilter.batch: ").replace("/tool/", "/batch/")
                  for line in by_tool.stderr.splitlines() if "not carried" in line]
    assert [line for line in completed.stderr.splitlines() if "not carried" in line] == tool_notes
    for png in inputs:
        name = png.stem + ".tga"
        assert without_stamp((tmp_path / "batch" / name).read_bytes()) == without_stamp(
            (tmp_path / "tool" / name).read_bytes())


# What the servers' HTTP routes answer by default: dashboard pages, health, metrics.
HTTP_PATHS = ("/status", "/info/main/workers.html", "/health", "/metrics", "/json/counts.json")


def listening_sockets(process):
    """(address, port) of every listening socket of process and its children."""
    found = []
    for each in [process, *process.children(recursive=True)]:
        found += [connection.laddr for connection in each.connections("inet")
                  if connection.status == psutil.CONN_LISTEN]
    return found


def http_status(port, path):
    try:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=10) as response:
            return response.status
    except urllib.error.HTTPError as error:
        return error.code


def test_the_local_cluster_listens_on_the_loopback_address_only_and_answers_no_http():
    with tgafilter.batch.local_client(2) as client:
        sockets = listening_sockets(psutil.Process())
        scheduler = client.run_on_scheduler(lambda dask_scheduler: dask_scheduler.http_server.port)
        workers = client.run(lambda dask_worker: dask_worker.http_server.port).values()
        http_ports = [scheduler, *workers]
        statuses = {(port, path): http_status(port, path)
                    for port in http_ports for path in HTTP_PATHS}
    # The scheduler's and each worker's server and HTTP server, each nanny's server.
    assert len(sockets) >= 1 + 2 * 3, sockets
    assert [where for where in sockets if not ipaddress.ip_address(where.ip).is_loopback] == []
    assert set(statuses.values()) == {404}, statuses


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def stop(processes):
    for process in processes:
        process.terminate()
    for process in processes:
        try:
            process.wait(timeout=STOP_TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


@contextlib.contextmanager
def cluster_of_processes(workers=2, worker_environment=None):
    """A dask scheduler and workers as separate processes on 127.0.0.1,
    stopped at the end whatever happens."""
    address = f"tcp://127.0.0.1:{free_port()}"
    port = address.rsplit(":", 1)[1]
    started = []
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    try:
        started.append(subprocess.Popen(
            [sys.executable, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1",
             "--port", port, "--dashboard-address", "127.0.0.1:0", "--no-show"], **quiet))
        for _ in range(workers):
            started.append(subprocess.Popen(
                [sys.executable, "-m", "distributed.cli.dask_worker", address, "--nthreads", "1",
                 "--host", "127.0.0.1", "--dashboard-address", "127.0.0.1:0", "--no-nanny"],
                env=worker_environment, **quiet))
        from distributed import Client

        with Client(address, timeout=START_TIMEOUT) as client:
            client.wait_for_workers(workers, timeout=START_TIMEOUT)
            yield address, client
    finally:
        stop(started)


def test_a_batch_on_a_separately_started_cluster(inputs, tool_decoded, tmp_path):
    with cluster_of_processes() as (address, client):
        completed = run_batch("decode", "-o", tmp_path / "cli", "--scheduler", address, *inputs)
        outcomes = tgafilter.batch.convert(inputs, tmp_path / "library", client)
        workers_used = {worker for worker in client.run(os.getpid).values()}
    assert_one_failure_reported(completed, inputs, tool_decoded)
    assert_same_outputs(inputs, tmp_path / "cli", tool_decoded)
    assert_same_outputs(inputs, tmp_path / "library", tool_decoded)
    assert [outcome.file for outcome in outcomes] == list(map(str, inputs))
    assert [outcome.ok for outcome in outcomes] == [tga.name != "broken.tga" for tga in inputs]
    assert [outcome.error for outcome in outcomes if not outcome.ok] == [tool_decoded[1]]
    assert len(workers_used) == 2


@pytest.mark.parametrize("arguments, message", [
    (["-o", "out", "a/x.tga", "b/x.tga"], "also another input's output"),
    (["x.png"], "would overwrite an input"),
    (["-o", ".", "x.png"], "would overwrite an input"),
])
def test_outputs_that_collide_are_refused_before_anything_runs(arguments, message, tmp_path):
    completed = subprocess.run([sys.executable, "-m", "tgafilter.batch", "decode", *arguments],
                               capture_output=True, text=True, cwd=tmp_path, timeout=60)
    assert completed.returncode == 2
    assert message in completed.stderr
    assert list(tmp_path.iterdir()) == []


def test_an_unreachable_scheduler_is_one_line_and_exit_status_1(card_file):
    address = f"tcp://127.0.0.1:{free_port()}"
    quick = {**os.environ, "DASK_DISTRIBUTED__COMM__TIMEOUTS__CONNECT": "2s"}
    completed = run_batch("decode", "--scheduler", address, card_file, environment=quick)
    assert completed.returncode == 1
    lines = completed.stderr.splitlines()
    assert len(lines) == 1 and lines[0].startswith(f"tgafilter.batch: {address}: "), lines
    assert not card_file.with_suffix(".png").exists()


def test_workers_that_cannot_import_the_package_stop_the_batch_before_it_starts(card_file,
                                                                              tmp_path):
    elsewhere = {name: value for name, value in os.environ.items() if name != "PYTHONPATH"}
    with cluster_of_processes(workers=1, worker_environment=elsewhere) as (address, client):
        (worker,) = client.scheduler_info()["workers"]
        completed = run_batch("decode", "-o", tmp_path / "out", "--scheduler", address, card_file)
    assert completed.returncode == 1
    (line,) = completed.stderr.splitlines()
    assert line.startswith(f"tgafilter.batch: {worker}: the worker cannot import tgafilter")
    assert f"python -m distributed.cli.dask_worker {address}" in line
    assert not (tmp_path / "out").exists()


def test_the_temporary_files_lost_tasks_left_are_removed_and_others_named(inputs, tmp_path):
    outputs = tmp_path / "out"
    outputs.mkdir()
    first = inputs[0]
    with cluster_of_processes(workers=1) as (_, client):
        (worker_pid,) = client.run(os.getpid).values()
        lost = outputs / f".{first.stem}.png.tgatool-{worker_pid}.tmp"
        lost.write_bytes(b"")
        other = outputs / f".{first.stem}.png.tgatool-1-2.tmp"  # not a worker of the batch
        other.write_bytes(b"")
        unrelated = outputs / f".elsewhere.png.tgatool-{worker_pid}.tmp"
        unrelated.write_bytes(b"")
        outcomes = tgafilter.batch.convert(inputs[:2], outputs, client)
    assert not lost.exists()
    assert other.exists() and unrelated.exists()
    assert outcomes[0].warnings[-1] == f"{other}: a temporary file of another process, left as it is"
    assert all(outcome.ok for outcome in outcomes)
