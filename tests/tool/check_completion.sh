#!/usr/bin/env bash
# The bash completion as a shell loads it: it registers itself for tgatool,
# completes commands, option values and the files each command reads, and
# offers every option that `tgatool --help` and `tgatool CMD --help` list, so
# that an option added to the tool cannot be left out of it unnoticed.
#
#   check_completion.sh TGATOOL COMPLETION_SCRIPT OUT_DIR
set -u
tool=$1
script=$2
out=$3

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

source "$script"
complete -p tgatool >/dev/null || fail "sourcing $script registers no completion for tgatool"

# completions WORD...: what the completion offers for the last word.
completions() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _tgatool
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

# expect "WORDS" "OFFERED": the completion of WORDS is exactly OFFERED.
expect() {
    local offered
    read -r -a words <<<"$1"
    [[ $1 == *" " ]] && words+=("")
    offered=$(completions "${words[@]}")
    [ "$offered" = "$2 " ] || fail "'$1' completes to '$offered', not '$2'"
}

rm -rf "$out"
mkdir -p "$out/folder"
cd "$out" || exit 1
touch picture.tga LOUD.TGA photo.png photo.jpg notes.txt
expect "tgatool dec" "decode"
expect "tgatool " "check decode encode info"
expect "tgatool decode --alpha " "auto declared keep opaque"
expect "tgatool encode --origin top" "top-left top-right"
expect "tgatool encode --depth " "16 24 32 8"
expect "tgatool decode --png-level 1" "1"
expect "tgatool decode " "LOUD.TGA folder picture.tga"
expect "tgatool check p" "picture.tga"
expect "tgatool encode " "LOUD.TGA folder photo.jpg photo.png picture.tga"
expect "tgatool encode -o " "folder"

# Every option of the help pages: lines that start with an option, then its
# names before the first space, split at commas.
options_of() {
    "$tool" "$@" --help | sed -n 's/^  \(-[^ ]*\).*/\1/p' | tr ',' '\n'
}
commands=$("$tool" --help | sed -n '/^Subcommands:/,$ s/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || fail "tgatool --help lists no commands"
for command in "" $commands; do
    offered=" $(completions tgatool $command -) "
    listed=$(options_of $command)
    [ -n "$listed" ] || fail "tgatool $command --help lists no options"
    for option in $listed; do
        [[ $offered == *" $option "* ]] || fail "tgatool $command $option is not completed"
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "completion: commands, values, files and every option of: ${commands//$'\n'/ }"
