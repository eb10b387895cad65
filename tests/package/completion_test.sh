#!/bin/bash
# Bash completion of both programs, loaded as bash-completion loads it: every
# option of each program's --help completes, the load keywords and formats
# are offered, and the figure options complete folders and file names of
# their kind.
# Usage: completion_test.sh COMPLETION_SCRIPT VANTOREL VANTOREL_REPORT
set -u
script=${1:?usage: completion_test.sh COMPLETION_SCRIPT VANTOREL VANTOREL_REPORT}
vantorel=${2:?}
report=${3:?}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/checks.sh"

bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "skipped: bash-completion is not installed"; exit 77; }
# shellcheck disable=SC1090
. "$bash_completion"
# shellcheck disable=SC1090
. "$script"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
touch "$work/chart.svg" "$work/chart.png" "$work/line.gif" "$work/notes.txt"
cd "$work" || exit 1

# completions LINE: what TAB offers at the end of LINE, sorted, one line;
# the words are split as bash splits them for completion ("=" apart).
completions() {
    local line=$1 compspec
    read -ra COMP_WORDS <<< "${line//=/ = }"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    compspec=$(complete -p "$(basename "${COMP_WORDS[0]}")" 2>/dev/null) || { echo "(no completion)"; return; }
    compspec=${compspec#*-F }
    "${compspec%% *}" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# The command word is the program as typed; the completion runs it for --help.
expect() { # expect LINE WANTED
    local got
    got=$(completions "$1")
    check "'$1<TAB>' offers '$2'${got:+ (got '$got')}" test "$got" = "$2"
}
expect "$report --lo" "--load --load-c --load-l"
expect "$report --transient " "pulse sine step"
expect "$report --lattice " "chart.png chart.svg folder"
expect "$report --load " "open short"
expect "$report --load s" "short"
expect "$report --load=o" "open"
expect "$report --format " "csv json text"
expect "$report --smith " "chart.png chart.svg folder"
expect "$report --animate " "folder line.gif"
expect "$report --screens " "folder"
expect "$report --match s" "series-stub stub"
expect "$report --kinds gamma,st" "gamma,stub"
expect "$report --worksheet " "folder"
expect "$report --z0 " ""
expect "$report stray" ""
expect "$vantorel --f" "--fullscreen"

# Every keyword offered is one the program takes.
refused=""
for load in $(completions "$report --load "); do
    "$report" --load "$load" > /dev/null 2>&1 || refused="$refused --load $load"
done
for format in $(completions "$report --format "); do
    "$report" --format "$format" > /dev/null 2>&1 || refused="$refused --format $format"
done
for method in $(completions "$report --match "); do
    "$report" --load 100+j50 --match "$method" > /dev/null 2>&1 || refused="$refused --match $method"
done
for source in $(completions "$report --transient "); do
    "$report" --transient "$source" > /dev/null 2>&1 || refused="$refused --transient $source"
done
for kind in $(completions "$report --kinds "); do
    "$report" --worksheet "$work/sheet" --problems 1 --kinds "$kind" > /dev/null 2>&1 ||
        refused="$refused --kinds $kind"
done
check "vantorel-report takes every keyword completed${refused:+ (refused:$refused)}" test -z "$refused"

# Every option of each program's --help, as its lines begin, completes
# from its first three characters.
for program in "$vantorel" "$report"; do
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help 2>/dev/null)
    options=$(echo "$help" | grep -oE -- '^ +(-[a-zA-Z], ?)?--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z0-9-]+$' | sort -u)
    check "$(basename "$program") --help lists options" test -n "$options"
    missing=""
    for option in $options; do
        completions "$program ${option:0:3}" | tr ' ' '\n' | grep -qx -- "$option" || missing="$missing $option"
    done
    check "every option of $(basename "$program") --help completes${missing:+ (missing:$missing)}" test -z "$missing"
    offered=$(completions "$program " | tr ' ' '\n' | grep -c -- '^--')
    check "$(basename "$program") <TAB> offers all $(echo "$options" | wc -w) options (offered $offered)" \
        test "$offered" -eq "$(echo "$options" | wc -w)"
done

finish_checks
