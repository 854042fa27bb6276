"""The batch's local cluster, run in a process of its own.

``main([N, FD])`` starts a scheduler and N worker processes, writes the
scheduler's address to the file descriptor FD, closes it and runs until
its standard input ends. The caller's process starts no worker itself:
workers are spawned processes, which begin by running their parent's main
module again, and a caller's script that calls ``convert()`` at its top
level would start a cluster in each of them. This process runs from
``python -c``, which they do not run again.

Every server listens on the loopback address alone. distributed 2022
starts an HTTP server beside the scheduler and each worker even without a
dashboard, on every interface unless given an address: each gets the
loopback address and no routes, so it answers nothing.
"""

from __future__ import annotations

import logging
import sys
from typing import List

LOOPBACK = "127.0.0.1"


def local_cluster(workers: int):
    """A cluster of worker processes, one thread each, on the loopback address."""
    import dask
    from distributed import Nanny, Scheduler, SpecCluster

    http = {"dashboard": False, "dashboard_address": f"{LOOPBACK}:0"}
    scheduler = {"cls": Scheduler, "options": {"host": LOOPBACK, "port": 0, **http}}
    # Each worker may take its share of the machine's memory, as a LocalCluster's does.
    worker = {"cls": Nanny, "options": {"host": LOOPBACK, "nthreads": 1,
                                        "memory_limit": 1 / workers,
                                        "silence_logs": logging.WARN, **http}}
    # The nannies hand the configuration they start under to their workers.
    no_routes = {"distributed.scheduler.http.routes": [], "distributed.worker.http.routes": []}
    with dask.config.set(no_routes):
        return SpecCluster(scheduler=scheduler, workers=dict.fromkeys(range(workers), worker),
                           worker=worker, silence_logs=logging.WARN)


def main(argv: List[str]) -> None:
    workers, address_pipe = (int(argument) for argument in argv)
    with local_cluster(workers) as cluster:
        with open(address_pipe, "w") as caller:
            print(cluster.scheduler_address, file=caller)
        sys.stdin.read()  # until the caller closes it, or ends
