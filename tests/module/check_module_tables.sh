#!/bin/sh
# Checks the tables a host relies on in the built files.
#
#   check_module_tables.sh win32 OBJDUMP tgafilter.dll imgkernel.dll
#   check_module_tables.sh native NM libtgafilter.so
#
# win32: the module exports DllMain @1, fltInfo @100, fltLoad @101 and
# fltSave @102 by name and nothing else; it imports from imgkernel.dll by
# ordinal only and otherwise only from system DLLs; it carries a version
# resource; imgkernel.dll exports the twelve services at their ordinals.
# native: the module exports exactly the four entry points.
set -u

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# "name ordinal" per named export, sorted, from objdump -p.
named_exports() {
    awk '
        /^Export Address Table -- Ordinal Base/ { base = $NF }
        /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
        names && /^[ \t]*$/ { names = 0 }
        names {
            gsub(/[][]/, " ")
            print $2, $1 + base
        }
    ' "$1" | sort
}

# Every exported ordinal, one a line, sorted numerically.
exported_ordinals() {
    sed -n 's/.*+base\[ *\([0-9][0-9]*\)\].*/\1/p' "$1" | sort -n
}

# "dll hint-or-ordinal member-name" per import, from objdump -p.
imports() {
    awk '
        /^The Import Tables/ { inside = 1 }
        /^The Export Tables/ || /^PE File Base Relocations/ || /^The .rsrc/ { inside = 0 }
        inside && /DLL Name:/ { dll = $NF; next }
        inside && dll != "" && /^\t[0-9a-f]+\t/ { print dll, $2, $3 }
    ' "$1"
}

check_win32() {
    objdump=$1
    module=$2
    kernel=$3
    work=$(mktemp -d) || exit 1
    trap 'rm -rf "$work"' EXIT
    "$objdump" -p "$module" >"$work/module" || fail "objdump -p $module"
    "$objdump" -h "$module" >"$work/sections" || fail "objdump -h $module"
    "$objdump" -p "$kernel" >"$work/kernel" || fail "objdump -p $kernel"

    printf '%s\n' "DllMain 1" "fltInfo 100" "fltLoad 101" "fltSave 102" | sort >"$work/expected"
    named_exports "$work/module" >"$work/named"
    cmp -s "$work/expected" "$work/named" ||
        fail "module exports by name: $(tr '\n' ',' <"$work/named"), want DllMain 1, fltInfo 100, fltLoad 101, fltSave 102"
    exported_ordinals "$work/module" | tr '\n' ' ' >"$work/ordinals"
    [ "$(cat "$work/ordinals")" = "1 100 101 102 " ] ||
        fail "module exports the ordinals $(cat "$work/ordinals")- want exactly 1 100 101 102"

    imports "$work/module" >"$work/imports"
    [ -s "$work/imports" ] || fail "no import table found in $module"
    grep -q '^imgkernel\.dll ' "$work/imports" || fail "nothing imported from imgkernel.dll"
    kernel_ordinals=" 97 98 126 176 181 182 184 185 282 283 285 327 "
    while read -r dll ordinal member; do
        case $(echo "$dll" | tr 'A-Z' 'a-z') in
            imgkernel.dll)
                [ "$member" = "<none>" ] || fail "imgkernel.dll service imported by name: $member"
                case $kernel_ordinals in
                    *" $ordinal "*) ;;
                    *) fail "imgkernel.dll ordinal $ordinal is not a kernel service" ;;
                esac
                ;;
            kernel32.dll | user32.dll | msvcrt.dll) ;;
            *) fail "import from $dll ($member), which is neither the kernel nor a system DLL" ;;
        esac
    done <"$work/imports"

    grep -q ' \.rsrc ' "$work/sections" || fail "module has no .rsrc section"
    # Type 16 in the resource directory's top level is the version resource.
    grep -Eq '^[0-9a-f]+   Entry: ID: 0x000010,' "$work/module" || fail "module has no version resource"

    exported_ordinals "$work/kernel" >"$work/kernel_ordinals"
    for ordinal in $kernel_ordinals; do
        grep -qx "$ordinal" "$work/kernel_ordinals" || fail "imgkernel.dll does not export ordinal $ordinal"
    done
}

check_native() {
    nm=$1
    module=$2
    symbols=$("$nm" -D --defined-only "$module" | awk '{ print $NF }' | sort | tr '\n' ' ')
    [ "$symbols" = "DllMain fltInfo fltLoad fltSave " ] ||
        fail "module defines the dynamic symbols $symbols- want exactly DllMain fltInfo fltLoad fltSave"
}

case ${1:-} in
    win32) [ $# -eq 4 ] || { echo "usage: $0 win32 OBJDUMP MODULE KERNEL" >&2; exit 2; }
           check_win32 "$2" "$3" "$4" ;;
    native) [ $# -eq 3 ] || { echo "usage: $0 native NM MODULE" >&2; exit 2; }
            check_native "$2" "$3" ;;
    *) echo "usage: $0 win32|native ..." >&2; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures table check(s) failed" >&2
    exit 1
fi
echo "module tables as a host expects"
