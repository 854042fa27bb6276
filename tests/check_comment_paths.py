#!/usr/bin/env python3
"""Fails when a comment names a path of the project that does not exist, so
that comments do not go on pointing at files that moved or went.

A path is a word that starts with one of the project's top-level folders and
a slash (`host/picture/memory_account.h`, `tools/tgatool/`); wildcards and
placeholders (`*`, `NAME`, `...`) are not checked.

    check_comment_paths.py SOURCE_DIR
"""
import pathlib
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".c", ".cpp", ".h", ".py", ".sh", ".cmake", ".txt", ".in", ".toml")
# Comments: // and # to the end of the line, /* ... */ blocks, and Python's
# docstrings.
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/|#[^\n]*|"""(?:.|\n)*?"""', re.DOTALL)
PATH = re.compile(r'(?<![\w./-])([a-z][\w.-]*/[\w./-]*[\w/])')


def tracked_files(root):
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "-z"], capture_output=True,
                            text=True, check=True).stdout.split("\0")
    return [name for name in listed if name.endswith(SOURCE_SUFFIXES) or
            name.endswith("CMakeLists.txt")]


def main(root):
    root = pathlib.Path(root)
    names = tracked_files(root)
    folders = {name.split("/")[0] for name in names if "/" in name}
    missing = []
    for name in names:
        text = (root / name).read_text(encoding="utf-8", errors="replace")
        for comment in COMMENT.findall(text):
            for path in PATH.findall(comment):
                if path.split("/")[0] not in folders or re.search(r"\*|\.\.\.|[A-Z]{3,}", path):
                    continue
                if not (root / path.rstrip(".")).exists():
                    missing.append(f"{name}: {path}")
    if missing:
        print("FAIL: comments naming paths that do not exist:", file=sys.stderr)
        print("\n".join(sorted(set(missing))), file=sys.stderr)
        return 1
    print(f"every path named in the comments of {len(names)} files exists")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
