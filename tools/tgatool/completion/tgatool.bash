# bash completion of tgatool: commands, each command's options, the values of
# --alpha, --origin, --depth and --png-level, and file names filtered by what
# the command reads. tests/tool/check_completion.sh holds every option that
# `tgatool CMD --help` lists to appearing here.

_tgatool_commands="info decode encode check"

_tgatool_options() {
    local common="-h --help"
    local converting="-o --output-dir -n --no-clobber -r --recursive -j --jobs --no-sync"
    converting+=" --max-picture --alpha -q --quiet"
    case $1 in
        "") echo "$common --version --module" ;;
        info) echo "$common --json -s --short" ;;
        decode) echo "$common $converting --rows --png-level --partial" ;;
        encode) echo "$common $converting --depth --rle --raw --origin --tga1 --strip --author --comment" ;;
        check) echo "$common --json --strict -r --recursive -j --jobs -q --quiet" ;;
    esac
}

# The values an option takes: words to offer, "files" or "folders", or
# "number" for a value that has nothing to offer.
_tgatool_values() {
    case $1 in
        --alpha) echo "auto declared keep opaque" ;;
        --origin) echo "bottom-left top-left bottom-right top-right" ;;
        --depth) echo "8 16 24 32" ;;
        --png-level) echo "0 1 2 3 4 5 6 7 8 9" ;;
        --module) echo files ;;
        -o | --output-dir) echo folders ;;
        -j | --jobs | --max-picture | --rows | --author | --comment) echo number ;;
    esac
}

# File names of what the command reads, in any case, and folders to go on
# into; every file for a command that is not known.
_tgatool_files() {
    local extensions name
    case $1 in
        decode | info | check) extensions=" tga " ;;
        encode) extensions=" tga png jpg jpeg " ;;
    esac
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$2"))
    for name in $(compgen -f -- "$2"); do
        [ -d "$name" ] && continue
        if [ -z "$extensions" ] || [[ $extensions == *" $(_tgatool_lower "${name##*.}") "* ]]; then
            COMPREPLY+=("$name")
        fi
    done
}

_tgatool_lower() {
    echo "$1" | tr '[:upper:]' '[:lower:]'
}

_tgatool() {
    local current=${COMP_WORDS[COMP_CWORD]}
    local previous=${COMP_WORDS[COMP_CWORD - 1]}
    local command="" word i
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ " $_tgatool_commands " == *" $word "* ]]; then
            command=$word
            break
        fi
    done

    local values
    values=$(_tgatool_values "$previous")
    case $values in
        "") ;;
        files)
            _tgatool_files "" "$current"
            return
            ;;
        folders)
            compopt -o filenames 2>/dev/null
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$current"))
            return
            ;;
        number)
            COMPREPLY=()
            return
            ;;
        *) COMPREPLY=($(compgen -W "$values" -- "$current")); return ;;
    esac

    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$(_tgatool_options "$command")" -- "$current"))
    elif [ -z "$command" ]; then
        COMPREPLY=($(compgen -W "$_tgatool_commands" -- "$current"))
    else
        _tgatool_files "$command" "$current"
    fi
}

complete -F _tgatool tgatool tgatool.exe
