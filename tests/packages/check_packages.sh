#!/bin/sh
# The Debian packages as a user installs them: apt-get installs them from
# DEB_DIR; the installed tool gives the project's version and finds its
# module, man finds its pages, bash completes it, pkg-config describes the
# -dev package, the C example host built against it reads and writes a file,
# Debian's python3 imports the package and reads a file, Qt 5 and Qt 6 read a
# file through the plug-ins in their folders, where Qt's and KDE's TGA
# plugins lie too, and gdk-pixbuf's loader cache names the loader. Then they are purged, and nothing of them is left, nor the loader in
# the cache. Runs as root: it installs
# packages on this machine for the length of the check.
#
#   check_packages.sh DEB_DIR VERSION SOURCE_DIR
set -u
debs=$(realpath "$1")
version=$2
source=$(realpath "$3")
packages="tgatool libtgafilter1 libtgafilter-dev python3-tgafilter tgafilter-qt5-plugin
    tgafilter-qt6-plugin tgafilter-pixbuf-loader"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
purge() {
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $packages >/dev/null 2>&1
}

# Debian's own programs: the installed tool and python3, not a build's or pyenv's.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
work=$(mktemp -d)
trap 'purge; rm -rf "$work"' EXIT

purge  # what a stopped run may have left
set --
for package in $packages; do set -- "$@" "$debs/${package}_${version}_$(dpkg --print-architecture).deb"; done
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "FAIL: apt-get install" >&2; exit 1; }

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected="tgatool $version
module $version (/usr/lib/$multiarch/libtgafilter.so.$version)"
[ "$(cd / && tgatool --version)" = "$expected" ] || fail "tgatool --version says: $(tgatool --version 2>&1)"
for page in tgatool tgatool-info tgatool-decode tgatool-encode tgatool-check; do
    man -w "$page" >/dev/null 2>&1 || fail "man -w $page finds no page"
done
bash -c '. /usr/share/bash-completion/completions/tgatool && complete -p tgatool' >/dev/null ||
    fail "the installed completion registers nothing for tgatool"
pkg-config --cflags tgafilter >/dev/null || fail "pkg-config --cflags tgafilter fails"
[ "$(pkg-config --modversion tgafilter)" = "$version" ] || fail "pkg-config knows no tgafilter $version"

python3 "$source/scripts/make-samples.py" "$work/samples" >/dev/null
examples=/usr/share/doc/libtgafilter-dev/examples
# shellcheck disable=SC2046
cc -o "$work/minimal_host" "$examples/minimal_host.c" "$examples/example_host.c" \
    $(pkg-config --cflags --libs tgafilter) || fail "the example host does not build against the -dev package"
"$work/minimal_host" "$(pkg-config --variable=module tgafilter)" "$work/samples/gradient24.tga" \
    "$work/out.ppm" "$work/out.tga" && [ -s "$work/out.tga" ] || fail "the example host cannot load and save"
(cd / && python3 -c "import sys, tgafilter
picture = tgafilter.read(sys.argv[1])
assert picture.shape == (48, 64, 4) and tgafilter.__version__ == sys.argv[2], tgafilter.__file__" \
    "$work/samples/gradient24.tga" "$version") || fail "Debian's python3 cannot read a file with the package"

loader_cache=$(pkg-config --variable=gdk_pixbuf_cache_file gdk-pixbuf-2.0)
grep -q pixbufloader-tgafilter "$loader_cache" || fail "gdk-pixbuf's cache $loader_cache lacks the loader"
gdk-pixbuf-thumbnailer -s 32 "$work/samples/colour_map15.tga" "$work/thumbnail.png" && [ -s "$work/thumbnail.png" ] ||
    fail "gdk-pixbuf-thumbnailer cannot read a TGA file"
# Qt 5 takes ours from its folder beside Qt's and KDE's TGA plugins by its
# name; for Qt 6 the package moves Qt's own aside while it is installed.
qt6_own=/usr/lib/$multiarch/qt6/plugins/imageformats/libqtga.so
qt6_own_installed=$(dpkg -S "$qt6_own" 2>/dev/null)
[ ! -e "$qt6_own" ] || fail "Qt 6's own TGA plugin is still in its folder beside ours"
for qt in PyQt5 PyQt6; do
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work python3 -c "import sys
from $qt.QtGui import QGuiApplication, QImageReader
application = QGuiApplication(sys.argv[:1])
picture = QImageReader(sys.argv[1]).read()
assert (picture.width(), picture.height()) == (64, 48)
assert '00-tgafilter.so' in open('/proc/self/maps').read()" "$work/samples/gradient24_rle.tga" ||
        fail "$qt reads the TGA file through another plugin than ours, or not at all"
done

purge
grep -q pixbufloader-tgafilter "$loader_cache" && fail "the purged loader is still in $loader_cache"
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed && fail "$package is still installed"
done
[ ! -e /usr/bin/tgatool ] || fail "/usr/bin/tgatool is left after the purge"
if [ -n "$qt6_own_installed" ]; then
    [ -e "$qt6_own" ] || fail "Qt 6's own TGA plugin is not back in its folder after the purge"
fi
dpkg-divert --list | grep -q tgafilter && fail "a diversion of the packages is left after the purge"

[ "$failures" -eq 0 ] || exit 1
echo "packages: $(echo $packages) installed, checked and purged"
