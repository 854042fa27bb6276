#!/bin/sh
# The man pages as man shows them: tgatool(1) and one page for each command
# that `tgatool --help` lists, each command's page with its synopsis, options,
# examples and exit status, and every option of `tgatool CMD --help` named in
# the manual they are cut from, so that none goes undocumented. Every page is
# laid out at 80 columns without a word from troff (a line it cannot break or
# adjust, a macro it does not know).
#
#   check_man_pages.sh TGATOOL MAN_DIR MANUAL
set -u
tool=$1
man_dir=$2
manual=$3

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if [ ! -f "$man_dir/tgatool.1" ]; then
    echo "man pages not built: the build found no pandoc (scripts/install-deps.sh test installs it)"
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi

# shown PAGE: the page as man lays it out, without its formatting.
shown() {
    MANWIDTH=100 man -l "$man_dir/$1.1" 2>/dev/null | col -b
}

# warned PAGE: what troff says laying the page out at 80 columns.
warned() {
    MANWIDTH=80 man --warnings=w -l "$man_dir/$1.1" 2>&1 >/dev/null
}

case $(shown tgatool) in
    *"NAME"*"tgatool - "*"SYNOPSIS"*"tgatool --version"*"SEE ALSO"*) ;;
    *) fail "tgatool.1 lacks its name, synopsis or see also" ;;
esac

commands=$("$tool" --help | sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || fail "tgatool --help lists no commands"
for page in tgatool $(for command in $commands; do echo "tgatool-$command"; done); do
    warnings=$(warned "$page")
    [ -z "$warnings" ] || fail "$page.1 at 80 columns: $warnings"
done
for command in $commands; do
    page=$(shown "tgatool-$command")
    for section in NAME SYNOPSIS OPTIONS EXAMPLES "EXIT STATUS" "SEE ALSO"; do
        case $page in
            *"$section"*) ;;
            *) fail "tgatool-$command.1 has no $section" ;;
        esac
    done
    case $page in
        *"tgatool-$command - "*"tgatool $command "*) ;;
        *) fail "tgatool-$command.1 does not name and show its command" ;;
    esac
    for option in $("$tool" "$command" --help | sed -n 's/^  \(-[^ ]*\).*/\1/p' | tr ',' ' '); do
        [ "$option" = -h ] || [ "$option" = --help ] || grep -q -e "\`$option[ \`=]" "$manual" ||
            fail "tgatool $command $option is not in $manual"
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "man pages: tgatool(1) and $(echo $commands | sed 's/\([a-z]*\)/tgatool-\1(1)/g')"
