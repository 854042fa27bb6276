"""tgafilter against Pillow 9.4 on one picture, every figure from one run:
reading TGA into numpy arrays, writing numpy arrays as TGA (raw and
run-length, 24 and 32 bits, to a path and to memory), and reads per second
of 8 threads against one, each reading into an array of its own.

The picture is a 5120 x 2880 photograph-like one made here (a soft gradient
under noise, with flat bands that run-length packets take), or a PNG given
with --picture. Each case runs ours and Pillow's by turns, --runs times, and
takes the median; a ratio is Pillow's time over ours (higher is better).
Writes to a path skip the sync on both sides (Pillow does not sync, and
tgafilter.write(..., sync=False) is tgatool's --no-sync). Run with the
package on PYTHONPATH:

    PYTHONPATH=build/native/python python3 python/bench/against_pillow.py
"""

from __future__ import annotations

import argparse
import concurrent.futures
import io
import os
import statistics
import tempfile
import time

import numpy
from PIL import Image

import tgafilter

WIDTH, HEIGHT = 5120, 2880
READS_EACH = 200  # by each thread, in a run of the thread case


def made_picture(channels):
    """A soft gradient under noise, every eighth band of 64 rows flat."""
    generator = numpy.random.default_rng(7)
    y, x = numpy.mgrid[0:HEIGHT, 0:WIDTH]
    base = numpy.stack([x * 255 // WIDTH, y * 255 // HEIGHT, (x + y) * 255 // (WIDTH + HEIGHT)],
                       axis=2)
    noisy = base + generator.integers(-12, 13, base.shape)
    noisy[(y // 64) % 8 == 0] = 90
    picture = numpy.clip(noisy, 0, 255).astype(numpy.uint8)
    if channels == 4:
        alpha = numpy.clip(x * 255 // WIDTH + 20, 0, 255).astype(numpy.uint8)
        picture = numpy.dstack([picture, alpha])
    return numpy.ascontiguousarray(picture)


def picture_of(path, channels):
    with Image.open(path) as image:
        return numpy.asarray(image.convert("RGBA" if channels == 4 else "RGB")).copy()


def timed(call):
    started = time.perf_counter()
    call()
    return time.perf_counter() - started


def median_pair(ours, theirs, runs):
    """Median seconds of ours and theirs, run by turns."""
    mine, pillows = [], []
    for _ in range(runs):
        mine.append(timed(ours))
        pillows.append(timed(theirs))
    return statistics.median(mine), statistics.median(pillows)


def pillow_tga(picture, rle):
    stream = io.BytesIO()
    Image.fromarray(picture).save(stream, format="TGA", compression="tga_rle" if rle else None)
    return stream.getvalue()


def read_cases(pictures, runs):
    for depth, picture in pictures.items():
        for rle in (False, True):
            data = pillow_tga(picture, rle)
            out = numpy.empty(picture.shape, numpy.uint8)
            kind = f"{depth}-bit {'run-length' if rle else 'raw'}"
            yield (f"read {kind} from memory to numpy",
                   *median_pair(lambda: tgafilter.read(data, channels="auto"),
                                lambda: numpy.asarray(Image.open(io.BytesIO(data))), runs), 4.0)
            yield (f"read {kind} into the caller's array (out=)",
                   *median_pair(lambda: tgafilter.read(data, channels="auto", out=out),
                                lambda: numpy.asarray(Image.open(io.BytesIO(data))), runs), 4.0)


def write_cases(pictures, folder, runs):
    ours_path = os.path.join(folder, "ours.tga")
    pillows_path = os.path.join(folder, "pillow.tga")
    for depth, picture in pictures.items():
        for rle in (False, True):
            kind = f"{depth}-bit {'run-length' if rle else 'raw'}"
            compression = "tga_rle" if rle else None
            yield (f"write {kind} to a path",
                   *median_pair(lambda: tgafilter.write(ours_path, picture, depth, rle, sync=False),
                                lambda: Image.fromarray(picture).save(
                                    pillows_path, compression=compression), runs), 2.0)
            yield (f"write {kind} to a BytesIO",
                   *median_pair(lambda: tgafilter.write(io.BytesIO(), picture, depth, rle),
                                lambda: Image.fromarray(picture).save(
                                    io.BytesIO(), format="TGA", compression=compression), runs),
                   2.0)


def reads_per_second(pool, files, outs, threads, reads_each):
    """Each of threads threads reads its own file into its own array, over and over."""
    def read_many(index):
        for _ in range(reads_each):
            tgafilter.read(files[index], channels="auto", out=outs[index])

    started = time.perf_counter()
    list(pool.map(read_many, range(threads)))
    return threads * reads_each / (time.perf_counter() - started)


def thread_cases(threads, runs):
    """Each thread reads its own quarter-size run-length file from memory into
    an array of its own, made before the clock starts, as a loop over many
    files with out= does: a fresh array each time would measure the system
    handing out its pages, which serialises."""
    small = made_picture(3)[: HEIGHT // 4, : WIDTH // 4]
    files = []
    for seed in range(threads):
        picture = numpy.roll(small, seed * 97, axis=1)
        target = bytearray()
        tgafilter.write(target, picture, rle=True)
        files.append(bytes(target))
    outs = [tgafilter.read(data, channels="auto") for data in files]
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        reads_per_second(pool, files, outs, threads, 1)  # the pool's threads started
        one = statistics.median(reads_per_second(pool, files, outs, 1, READS_EACH)
                                for _ in range(runs))
        many = statistics.median(reads_per_second(pool, files, outs, threads, READS_EACH)
                                 for _ in range(runs))
    yield f"{threads} threads reading against one (reads/s)", 1 / many, 1 / one, 5.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--picture", help="a PNG to measure on instead of the made picture")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--threads", type=int, default=8)
    options = parser.parse_args()
    pictures = {depth: (picture_of(options.picture, depth // 8) if options.picture
                        else made_picture(depth // 8)) for depth in (24, 32)}
    print("| case | ours | Pillow | ratio | target | met |\n|---|---:|---:|---:|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        for case, ours, theirs, target in (*read_cases(pictures, options.runs),
                                           *write_cases(pictures, folder, options.runs),
                                           *thread_cases(options.threads, options.runs)):
            ratio = theirs / ours
            if case.startswith(f"{options.threads} threads"):
                figures = f"{1 / ours:.0f} /s | {1 / theirs:.0f} /s (1 thread)"
            else:
                figures = f"{ours * 1000:.1f} ms | {theirs * 1000:.1f} ms"
            met = "yes" if ratio >= target else "NO"
            print(f"| {case} | {figures} | {ratio:.2f} | >= {target:.1f} | {met} |", flush=True)


if __name__ == "__main__":
    main()
