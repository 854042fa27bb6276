"""Shows one TGA file in a real window at the top-left corner of the X
display, as a program of the toolkit does: a Qt QLabel holding the picture
QImageReader reads, or a GTK 3 GtkImage made from the file. Prints "shown"
once the window has been drawn, then waits until standard input closes.

    show_window.py qt5|qt6|gtk3 FILE
"""

import sys


def show_qt(version, path):
    if version == "5":
        from PyQt5.QtCore import QTimer, Qt
        from PyQt5.QtGui import QImageReader, QPixmap
        from PyQt5.QtWidgets import QApplication, QLabel
    else:
        from PyQt6.QtCore import QTimer, Qt
        from PyQt6.QtGui import QImageReader, QPixmap
        from PyQt6.QtWidgets import QApplication, QLabel
    application = QApplication([])
    image = QImageReader(path).read()
    if image.isNull():
        sys.exit(f"QImageReader cannot read {path}")
    label = QLabel()
    label.setPixmap(QPixmap.fromImage(image))
    label.setContentsMargins(0, 0, 0, 0)
    label.setAlignment(Qt.AlignmentFlag.AlignLeft | Qt.AlignmentFlag.AlignTop)
    label.setWindowFlags(Qt.WindowType.FramelessWindowHint)
    label.setFixedSize(image.size())
    label.move(0, 0)
    label.show()
    QTimer.singleShot(500, lambda: print("shown", flush=True))
    application.exec()


def show_gtk(path):
    import gi
    gi.require_version("Gtk", "3.0")
    from gi.repository import GLib, Gtk
    window = Gtk.Window()
    window.set_decorated(False)
    window.add(Gtk.Image.new_from_file(path))
    window.move(0, 0)
    window.show_all()
    GLib.timeout_add(500, lambda: print("shown", flush=True) and False)
    Gtk.main()


def main(toolkit, path):
    # The window lives until the test closes standard input.
    import threading
    import os
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    if toolkit == "gtk3":
        show_gtk(path)
    else:
        show_qt(toolkit[-1], path)


if __name__ == "__main__":
    main(*sys.argv[1:])
