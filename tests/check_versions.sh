#!/bin/sh
# Everything that states the version says the project's, from project() in
# the top-level CMakeLists.txt: the tool and the module it loads, the Python
# package (__version__ and the metadata setup.py gives), the pkg-config file,
# the CMake package, and the Debian changelog. (The DLL's version resource is
# read back by filter_module_test on win32.)
#
#   check_versions.sh VERSION TGATOOL BUILD_DIR SOURCE_DIR PYTHON
set -u
version=$1
tool=$2
build=$3
source=$4
python=$5

failures=0
# says WHAT STATED: what WHAT states must be the version.
says() {
    [ "$2" = "$version" ] || { echo "FAIL: $1 says '$2', not $version" >&2; failures=$((failures + 1)); }
}

says "tgatool --version" "$("$tool" --version | sed -n 's/^tgatool //p')"
says "tgatool --version's module" "$("$tool" --version | sed -n 's/^module \([^ ]*\) .*/\1/p')"
says "tgafilter.__version__" \
    "$(PYTHONPATH=$build/python "$python" -c 'import tgafilter; print(tgafilter.__version__)')"
says "setup.py --version" "$(cd "$source/python" && "$python" setup.py --version 2>/dev/null | tail -n 1)"
says "tgafilter.pc" "$(PKG_CONFIG_PATH=$build pkg-config --modversion tgafilter)"
says "tgafilterConfigVersion.cmake" \
    "$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/tgafilterConfigVersion.cmake")"
says "debian/changelog" "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version | sed 's/-[^-]*$//')"

[ "$failures" -eq 0 ] || exit 1
echo "every version stated is $version"
