"""Reads one file through a toolkit in a process of its own and reports,
one KEY=VALUE a line: whether it read, the image format plug-ins the
process loaded, and how far the process's peak memory grew over the read.

    read_probe.py qt5|qt6|pixbuf FILE
"""

import pathlib
import resource
import sys


def peak_kib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


def loaded_plugins():
    maps = pathlib.Path("/proc/self/maps").read_text().splitlines()
    paths = {line.split()[-1] for line in maps if line.endswith(".so")}
    return sorted(path for path in paths if "imageformats" in path or "pixbufloader" in path)


def read_qt(version, path):
    if version == "5":
        from PyQt5.QtGui import QGuiApplication, QImageReader
    else:
        from PyQt6.QtGui import QGuiApplication, QImageReader
    application = QGuiApplication([])
    reader = QImageReader(path)
    reader.size()  # the plug-ins are chosen and loaded before the measure
    before = peak_kib()
    image = reader.read()
    return before, not image.isNull(), application


def read_pixbuf(path):
    import gi
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf, GLib
    GdkPixbuf.Pixbuf.get_file_info(path)
    before = peak_kib()
    try:
        GdkPixbuf.Pixbuf.new_from_file(path)
        return before, True, None
    except GLib.Error as error:
        print(error.message, file=sys.stderr)
        return before, False, None


def main(toolkit, path):
    if toolkit == "pixbuf":
        before, read, _ = read_pixbuf(path)
    else:
        before, read, _ = read_qt(toolkit[-1], path)
    print(f"read={read}")
    print(f"plugins={' '.join(loaded_plugins())}")
    print(f"growth_kib={peak_kib() - before}")


if __name__ == "__main__":
    main(*sys.argv[1:])
