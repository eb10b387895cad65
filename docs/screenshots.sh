#!/bin/bash
# Draws the README's pictures of the screens with vantorel-frames: whole runs
# of the program on the headless host, typing a key script, each picture the
# frame its script ends at. The line is 50 ohms with a 100 + j50 ohm load.
# Usage: screenshots.sh VANTOREL_FRAMES DIR
set -eu
frames=${1:?usage: screenshots.sh VANTOREL_FRAMES DIR}
dir=${2:?usage: screenshots.sh VANTOREL_FRAMES DIR}
mkdir -p "$dir"

# Title, keep 50 ohms, change the load to the user value 100 + j50.
to_results='knyu100\r50\r'

shot() { # shot NAME SCRIPT
    "$frames" --last "$dir/$1.png" "$2" > /dev/null
    echo "$dir/$1.png"
}
shot title '{pause 8500}'                  # rays, and "(Press a key)" after 8 s
shot questions 'knyu100\r50{pause 2500}'   # typing the 'j' multiplier, the wheel turning
# Stand By waits for no key: its frame is taken on the way to screen 1.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$frames" --out "$work" "$to_results" > /dev/null
mv "$work"/*-stand-by.png "$dir/stand-by.png"
echo "$dir/stand-by.png"
# Each result screen with the reminder of the paging keys, after 8 s idle.
shot result-1 "$to_results{pause 9000}"
shot result-2 "$to_results\\s{pause 9000}"
shot result-3 "$to_results\\s\\s{pause 9000}"
shot result-4 "$to_results\\s\\s\\s{pause 9000}"
shot the-end "$to_results\\s\\s\\s\\s{pause 1000}"  # "Restart?" a second into its colours
# An open load: screen 3's markers (X open, O short) and screen 4's nodes.
shot open-3 'knyo\s\s{pause 9000}'
shot open-4 'knyo\s\s\s{pause 9000}'
