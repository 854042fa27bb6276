#!/usr/bin/env bash
# Installs the Debian packages of one set, as far as they are missing, and any
# packages named after it. Runs as root (or through sudo when it is there).
#
#   scripts/install-deps.sh demo|python|test [PACKAGE...]
#
# demo: what building tgatool and drawing the demo's contact sheet need;
# python: that and what building the Python package needs; test: everything
# the test command builds, tests, packages and benchmarks with.
set -euo pipefail

set_name=${1:-}
case $set_name in
  demo | python | test) shift ;;
  *)
    echo "usage: scripts/install-deps.sh demo|python|test [PACKAGE...]" >&2
    exit 2
    ;;
esac

demo_packages=(
  cmake ninja-build pkg-config g++
  libpng-dev libjpeg-dev zlib1g-dev libisal-dev libcli11-dev libimagequant-dev nlohmann-json3-dev
  imagemagick fonts-dejavu-core python3
)
python_packages=(
  "${demo_packages[@]}"
  python3-dev python3-venv pybind11-dev python3-pybind11 python3-setuptools python3-wheel python3-numpy
  python3-pil
)

packages=(
  "${python_packages[@]}" clang libclang-rt-14-dev clang-format
  g++-mingw-w64-i686 libz-mingw-w64-dev wine wine32:i386
  libgtest-dev googletest libbenchmark-dev
  libstb-dev
  python3-pytest
  pandoc man-db bsdextrautils bash-completion
  debhelper devscripts equivs lintian dpkg-dev fakeroot zip unzip
  python3-distributed python3-psutil
  qtbase5-dev qt6-base-dev libgdk-pixbuf-2.0-dev libgdk-pixbuf2.0-bin xvfb
  python3-pyqt5 python3-pyqt6 python3-gi gir1.2-gtk-3.0
  qt5-image-formats-plugins kimageformat-plugins qt6-image-formats-plugins
  "$@"
)
case $set_name in
  demo) packages=("${demo_packages[@]}" "$@") ;;
  python) packages=("${python_packages[@]}" "$@") ;;
esac

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Wine runs the 32-bit Windows build.
if [ "$set_name" = test ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
  need_update=1
fi

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done

if [ "${#missing[@]}" -gt 0 ] || [ -n "${need_update:-}" ]; then
  echo "installing: ${missing[*]:-(package lists only)}"
  as_root apt-get update -q
  if [ "${#missing[@]}" -gt 0 ]; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi
