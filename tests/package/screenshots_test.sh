#!/bin/bash
# The README's pictures in the repository are what the program draws now.
# Usage: screenshots_test.sh VANTOREL_FRAMES
set -u
frames=${1:?usage: screenshots_test.sh VANTOREL_FRAMES}
here=$(cd "$(dirname "$0")" && pwd)
kept=$here/../../docs/screens
. "$here/../lib/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check "docs/screenshots.sh draws the pictures" sh -c "'$here/../../docs/screenshots.sh' '$frames' '$work' > /dev/null"
same_names() { diff <(cd "$work" && ls) <(cd "$kept" && ls); }
check "the same pictures are kept as are drawn" same_names
for drawn in "$work"/*.png; do
    name=$(basename "$drawn")
    check "docs/screens/$name is up to date (make screenshots)" cmp -s "$drawn" "$kept/$name"
done
finish_checks
