#!/bin/bash
# vantorel-frames from the command line: which frames a script gives, --last,
# and the exit status for a bad script or keys left over.
# Usage: frames_tool_test.sh VANTOREL_FRAMES
set -u
tool=${1:?usage: frames_tool_test.sh VANTOREL_FRAMES}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

listed=$("$tool" --out "$work" 'knn' | cut -d' ' -f1 | tr '\n' ' ')
check "title, two questions, Stand By's end, screen 1 ($listed)" \
    test "$listed" = "001-title.png 002-questions.png 003-questions.png 004-stand-by.png 005-screen-1.png "
"$tool" --last "$work/last.png" 'knn' >/dev/null
check "--last writes the frame the script ends at" cmp -s "$work/last.png" "$work/005-screen-1.png"
check "--last writes nothing else" test "$(ls "$work" | wc -l)" -eq 6
"$tool" --last "$work/hint.png" 'knn{pause 9000}' >/dev/null
differ() { ! cmp -s "$1" "$2"; }
check "a closing pause lets the page prompt's hint appear" differ "$work/hint.png" "$work/last.png"
"$tool" --out "$work" 'kn{bad}' >/dev/null 2>"$work/err"
check "a bad script: status 2 and where it is wrong" \
    test $? -eq 2 -a -n "$(grep 'at character 3' "$work/err")"
"$tool" --out "$work" 'knn    xyz' >/dev/null 2>"$work/err"
check "keys left when the program ends: status 1" test $? -eq 1
check "--help shows the script syntax" grep -q 'two-part key' <("$tool" --help)
finish_checks
