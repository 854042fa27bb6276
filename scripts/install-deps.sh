#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and benchmarks with,
# as far as they are missing, and any packages named as arguments. Runs as
# root (or through sudo when it is there).
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ clang libclang-rt-14-dev clang-format
  g++-mingw-w64-i686 libz-mingw-w64-dev wine wine32:i386
  libgtest-dev googletest libbenchmark-dev
  libpng-dev libjpeg-dev zlib1g-dev libisal-dev libcli11-dev libimagequant-dev libstb-dev nlohmann-json3-dev
  python3 python3-pil imagemagick fonts-dejavu-core
  python3-dev python3-venv pybind11-dev python3-setuptools python3-numpy python3-pytest
  python3-distributed
  "$@"
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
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
