#!/usr/bin/env python3
"""Fails when a file includes a project header its folder may not reach.

The module and the stand-in kernel stand alone (the public headers under
include/ are open to everyone); the host is built in layers, each of which
includes only the layers below it; the front ends (tool, Python extension,
desktop plug-ins) sit on the host and never on each other.

    check_layers.py SOURCE_DIR
"""
import pathlib
import re
import sys

HOST_BASE = ["host/status"]
HOST_FILES = HOST_BASE + ["host/picture", "host/files", "host/module"]
HOST_TGA = HOST_FILES + ["host/tga"]
HOST_ALL = HOST_TGA + ["host/check", "host/png", "host/jpeg", "host/report"]

# Each folder and the folders its files may include from, besides its own.
MAY_INCLUDE = {
    "module": [],
    "imgkernel": [],
    "host/status": [],
    "host/picture": HOST_BASE,
    "host/files": HOST_BASE,
    "host/module": HOST_BASE,
    "host/tga": HOST_FILES,
    "host/check": HOST_TGA,
    "host/png": HOST_FILES,
    "host/jpeg": HOST_FILES + ["host/png"],
    "host/report": HOST_TGA + ["host/check", "host/png"],
    "tools": HOST_ALL,
    "python": HOST_ALL,
    "desktop": HOST_ALL,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    """The layer a project path belongs to: the longest folder of the table
    it lies in, or None for the folders no layer may include (tests,
    examples, benchmarks, fuzzers)."""
    matches = [folder for folder in MAY_INCLUDE if path == folder or path.startswith(folder + "/")]
    return max(matches, key=len) if matches else None


def main(root):
    root = pathlib.Path(root)
    faults = []
    checked = 0
    sources = {source for folder in MAY_INCLUDE for source in (root / folder).rglob("*")
               if source.suffix in (".c", ".cpp", ".h")}
    for source in sorted(sources):
        path = source.relative_to(root).as_posix()
        layer = folder_of(path)
        checked += 1
        allowed = [layer] + MAY_INCLUDE[layer]
        for included in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            top = included.split("/")[0]
            if "/" not in included or not (root / top).is_dir():
                continue  # a header beside the file or a library's
            target = folder_of(included) or top
            if target not in allowed:
                faults.append(f"{path}: includes {included}, outside {layer} and the layers below it")
    if checked == 0:
        print(f"FAIL: no layered sources under {root}", file=sys.stderr)
        return 1
    if faults:
        print("FAIL: includes that reach a layer above their own:", file=sys.stderr)
        print("\n".join(faults), file=sys.stderr)
        return 1
    print(f"{checked} files include only their own layer and those below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
