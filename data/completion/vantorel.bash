# Bash completion for vantorel and vantorel-report. The options are read from
# the program's own --help, so they are always the ones the program has;
# values are completed where they are keywords, folders or file names.

# _vantorel_options PROGRAM: one line per option of PROGRAM's --help, its
# name and, for an option that takes a value, the value's name ("--z0 OHMS").
_vantorel_options()
{
    local line re='^ +((-[a-zA-Z0-9]), ?)?(--[a-z0-9][a-z0-9-]*)( ([A-Z][A-Z0-9_.]*))?(  |$)'
    while IFS= read -r line; do
        [[ $line =~ $re ]] || continue
        [[ -n ${BASH_REMATCH[2]} ]] && echo "${BASH_REMATCH[2]} ${BASH_REMATCH[5]}"
        echo "${BASH_REMATCH[3]} ${BASH_REMATCH[5]}"
    done < <("$1" --help 2>/dev/null)
}

_vantorel()
{
    local cur prev words cword split
    _init_completion -s || return

    local name value names=() wanted=""
    while read -r name value; do
        names+=("$name")
        [[ $name == "$prev" ]] && wanted=$value
    done < <(_vantorel_options "$1")

    if [[ -n $wanted ]]; then
        case $prev in
            --load) COMPREPLY=($(compgen -W 'open short' -- "$cur")) ;;
            --format) COMPREPLY=($(compgen -W 'text csv json' -- "$cur")) ;;
            --match) COMPREPLY=($(compgen -W 'stub series-stub quarter-wave' -- "$cur")) ;;
            --transient) COMPREPLY=($(compgen -W 'step pulse sine' -- "$cur")) ;;
            --kinds)
                # A comma list: the last item completes after the others.
                local done_items=${cur%"${cur##*,}"}
                COMPREPLY=($(compgen -P "$done_items" -W 'gamma input-impedance voltage-minimum
                    slotted-line stub quarter-wave' -- "${cur##*,}"))
                compopt -o nospace 2>/dev/null
                ;;
            --smith | --lattice) _filedir '@(svg|png)' ;;
            --animate) _filedir gif ;;
            *)
                case $wanted in
                    DIR*) _filedir -d ;;
                    FILE*) _filedir ;;
                esac
                ;;
        esac
        return
    fi
    $split && return

    # Neither program takes anything but options.
    if [[ -z $cur || $cur == -* ]]; then
        COMPREPLY=($(compgen -W "${names[*]}" -- "$cur"))
    fi
} &&
    complete -F _vantorel vantorel vantorel-report

# ex: filetype=sh
