"""Reads per second through tgafilter.read with 8 threads against one.

Loading releases the GIL, so threads reading different files run in
parallel. Each thread reads its own 1024 x 1024 24-bit run-length file, from
bytes in memory so that the disk stays out of the figures; every figure is
the median of 5 runs of a fixed number of reads. Run with the package on
PYTHONPATH: PYTHONPATH=build/native/python python3 python/bench/threads.py.
"""

import argparse
import concurrent.futures
import statistics
import time

import numpy

import tgafilter

SIDE = 1024
RUNS = 5


def sample_file(seed):
    """Bands of noise between bands of flat blocks: raw and run packets both."""
    generator = numpy.random.default_rng(seed)
    picture = numpy.repeat(numpy.arange(SIDE, dtype=numpy.uint8)[:, None, None] // 64 * 16,
                           SIDE, axis=1).repeat(3, axis=2)
    picture[::4] = generator.integers(0, 256, (SIDE // 4, SIDE, 3), dtype=numpy.uint8)
    target = bytearray()
    tgafilter.write(target, picture, depth=24, rle=True)
    return bytes(target)


def reads_per_second(files, threads, reads_each):
    def read_many(data):
        for _ in range(reads_each):
            tgafilter.read(data)

    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        started = time.perf_counter()
        list(pool.map(read_many, files[:threads]))
        elapsed = time.perf_counter() - started
    return threads * reads_each / elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--reads", type=int, default=100, help="reads per thread per run")
    options = parser.parse_args()
    files = [sample_file(seed) for seed in range(options.threads)]
    rates = {}
    for threads in (1, options.threads):
        rates[threads] = statistics.median(
            reads_per_second(files, threads, options.reads) for _ in range(RUNS))
    one, many = rates[1], rates[options.threads]
    print("| threads | reads/s | against 1 thread |\n|---:|---:|---:|")
    print(f"| 1 | {one:.1f} | 1.00 |")
    print(f"| {options.threads} | {many:.1f} | {many / one:.2f} |")


if __name__ == "__main__":
    main()
