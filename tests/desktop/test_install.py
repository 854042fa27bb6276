"""The plug-ins' install components, staged with DESTDIR as packages stage
them: each plug-in in its toolkit's folder, finding the module where the
full install puts it, and nothing of the system's touched."""

import os
import pathlib
import subprocess

import pytest

from support import pkg_config_variable

CMAKE = os.environ["CMAKE"]
BUILD = os.environ["TGADESKTOP_BUILD_DIR"]
LIBDIR = pathlib.Path(os.environ["TGADESKTOP_INSTALL_LIBDIR"])


def install(staging, *arguments, check=True):
    return subprocess.run([CMAKE, "--install", BUILD, *arguments], capture_output=True, text=True,
                          env={**os.environ, "DESTDIR": str(staging)}, check=check)


def run_path(library):
    dynamic = subprocess.run(["readelf", "-d", str(library)], capture_output=True, text=True,
                             check=True).stdout
    return [line.split("[")[1].rstrip("]") for line in dynamic.splitlines() if "RUNPATH" in line]


def qt_plugin_folder(major):
    query = ["qmake", "-query", "QT_INSTALL_PLUGINS"] if major == 5 else \
        ["/usr/lib/qt6/bin/qtpaths6", "--query", "QT_INSTALL_PLUGINS"]
    return pathlib.Path(subprocess.run(query, capture_output=True, text=True,
                                       check=True).stdout.strip())


@pytest.mark.parametrize("component, folder, name", [
    ("qt5-plugin", lambda: qt_plugin_folder(5) / "imageformats", "00-tgafilter.so"),
    ("qt6-plugin", lambda: qt_plugin_folder(6) / "imageformats", "00-tgafilter.so"),
    ("gdk-pixbuf-loader", lambda: pathlib.Path(pkg_config_variable("gdk_pixbuf_moduledir")),
     "libpixbufloader-tgafilter.so"),
])
def test_a_component_installs_its_plugin_where_its_toolkit_looks(tmp_path, component, folder,
                                                                 name):
    cache = pathlib.Path(pkg_config_variable("gdk_pixbuf_cache_file"))
    cache_before = cache.stat().st_mtime_ns if cache.exists() else None
    install(tmp_path)  # the module and the kernel
    install(tmp_path, "--component", component)
    plugin = tmp_path / folder().relative_to("/") / name
    assert plugin.is_file()
    assert run_path(plugin) == [str(LIBDIR)]
    assert (tmp_path / LIBDIR.relative_to("/") / "libtgafilter.so.1").exists()
    assert (cache.stat().st_mtime_ns if cache.exists() else None) == cache_before


def test_a_full_install_leaves_the_plugins_out(tmp_path):
    install(tmp_path)
    installed = [path.name for path in tmp_path.rglob("*") if path.is_file()]
    assert "libtgafilter.so.1.0.0" in installed
    assert not [name for name in installed if "00-tgafilter" in name or "pixbufloader" in name]


def test_a_plugin_is_not_installed_under_another_prefix(tmp_path):
    refused = install(tmp_path, "--component", "qt5-plugin", "--prefix", str(tmp_path / "other"),
                      check=False)
    assert refused.returncode != 0
    words = " ".join(refused.stderr.split())
    assert f"configure with -DCMAKE_INSTALL_PREFIX={tmp_path / 'other'}" in words
    assert not list(tmp_path.rglob("00-tgafilter.so"))
