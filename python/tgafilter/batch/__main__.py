"""python3 -m tgafilter.batch decode|encode [-o DIR] [--scheduler ADDRESS]
[--workers N] FILE...: a batch on a Dask cluster, one line per failed file,
exit status 1 when any failed."""

import argparse
import sys
import time

from . import convert

PROGRAM = "tgafilter.batch"


def arguments(argv):
    parser = argparse.ArgumentParser(prog=f"python3 -m {PROGRAM}",
                                     description=__doc__.split(":")[0])
    parser.add_argument("command", choices=("decode", "encode"),
                        help="decode: TGA to PNG; encode: PNG, JPEG or TGA to TGA")
    parser.add_argument("files", nargs="+", metavar="FILE")
    parser.add_argument("-o", "--output-dir", metavar="DIR",
                        help="write each output into DIR (default: beside its input)")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a running Dask scheduler, tcp://HOST:PORT (default: a local cluster)")
    parser.add_argument("--workers", type=int, metavar="N",
                        help="worker processes of the local cluster (default: one per core)")
    parsed = parser.parse_args(argv)
    if parsed.workers is not None and parsed.workers < 1:
        parser.error("--workers: N must be 1 or more")
    if parsed.workers is not None and parsed.scheduler:
        parser.error("--workers sizes the local cluster; a scheduler has its own workers")
    return parsed


def progress_bar(done, total, width=30):
    filled = width * done // total
    sys.stderr.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {done}/{total} files")
    if done == total:
        sys.stderr.write("\n")
    sys.stderr.flush()


def main(argv=None):
    options = arguments(argv)
    on_done = progress_bar if sys.stderr.isatty() else (lambda done, total: None)
    started = time.monotonic()
    try:
        if options.scheduler:
            from distributed import Client

            with Client(options.scheduler) as client:
                outcomes = convert(options.files, options.output_dir, client,
                                   command=options.command, on_done=on_done)
        else:
            outcomes = convert(options.files, options.output_dir, command=options.command,
                               workers=options.workers, on_done=on_done)
    except ValueError as problem:
        print(f"{PROGRAM}: {problem}", file=sys.stderr)
        return 2
    except ImportError as problem:  # a worker that cannot import the package, named
        print(f"{PROGRAM}: {problem}", file=sys.stderr)
        return 1
    except OSError as problem:  # the scheduler cannot be reached, the cluster did not start
        print(f"{PROGRAM}: {options.scheduler or 'local cluster'}: {problem}", file=sys.stderr)
        return 1
    for outcome in outcomes:
        for line in (*outcome.warnings, *([outcome.error] if outcome.error else [])):
            print(f"{PROGRAM}: {line}", file=sys.stderr)
    failed = sum(not outcome.ok for outcome in outcomes)
    print(f"{PROGRAM}: {len(outcomes) - failed} converted, {failed} failed, "
          f"{time.monotonic() - started:.2f} s", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
