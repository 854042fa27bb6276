#!/bin/sh
# The Windows zip as a user unpacks it: cpack -G ZIP makes
# tgatool-VERSION-win32.zip from the win32 install, and unpacked into a
# fresh folder it holds the tool, the module and the kernel in bin/, the
# headers, the MinGW import libraries, the .def files (for lib /def: of
# MSVC), the CMake package, the licence and the docs; nothing run from it
# needs a DLL beyond Windows' own and the kernel beside it; the tool, started
# from another folder, finds its module and converts a file.
#
#   check_install.sh CPACK BUILD_DIR OBJDUMP WINE OUT_DIR VERSION
set -u
cpack=$1
build=$2
objdump=$3
wine=$4
out=$5
version=$6

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$out"
mkdir -p "$out/elsewhere" "$out/unpacked"
zip=tgatool-$version-win32.zip
"$cpack" -G ZIP --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; echo "FAIL: cpack -G ZIP" >&2; exit 1; }
unzip -q "$out/$zip" -d "$out/unpacked" || fail "$zip does not unpack"
prefix=$out/unpacked/tgatool-$version-win32

for file in LICENSE README.md docs/tgatool.md docs/windows.md \
    bin/tgatool.exe bin/tgafilter.dll bin/imgkernel.dll \
    include/tgafilter/records.h include/tgafilter/tga_format.h include/tgafilter/kernel.h \
    include/tgafilter/imgkernel_controls.h lib/libtgafilter.dll.a lib/libimgkernel.dll.a \
    lib/tgafilter.def lib/imgkernel.def lib/cmake/tgafilter/tgafilterConfig.cmake \
    lib/cmake/tgafilter/tgafilterConfigVersion.cmake; do
    [ -f "$prefix/$file" ] || fail "$file is not in $zip"
done

# Windows' own DLLs, which every installation has.
system_dlls=" advapi32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll "
system_dlls="$system_dlls shell32.dll shlwapi.dll user32.dll version.dll windowscodecs.dll "
for file in "$prefix"/bin/*.exe "$prefix"/bin/*.dll; do
    for dll in $("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
        case $system_dlls in
            *" $dll "*) ;;
            *) [ "$dll" = imgkernel.dll ] || fail "$(basename "$file") needs $dll" ;;
        esac
    done
done

# A 1 x 1 24-bit file, bottom-left, one blue pixel.
printf '\000\000\002\000\000\000\000\000\000\000\000\000\001\000\001\000\030\000\377\000\000' \
    >"$out/elsewhere/dot.tga"
cd "$out/elsewhere" || exit 1
tool() { WINEDEBUG=-all "$wine" "$prefix/bin/tgatool.exe" "$@"; }
version=$(tool --version) || fail "tgatool.exe --version"
case $version in
    "tgatool "*"module "*"tgafilter.dll)") ;;
    *) fail "tgatool.exe --version says: $version" ;;
esac
tool decode dot.tga || fail "the installed tool cannot decode"
tool encode --depth 32 dot.png again.tga || fail "the installed tool cannot encode"
size=$(tool info again.tga | sed -n 's/^  size: *//p')
[ "$size" = "1 x 1" ] || fail "info of the file it wrote says size '$size'"

[ "$failures" -eq 0 ] || exit 1
echo "$zip holds what a Windows user needs and runs from any folder"
