#!/bin/bash
# While the program waits at the title, rays sweeping, it draws on between
# presents without waking: its main thread sleeps of its own accord about
# twice a display refresh (to the refresh, and for the present's round trip
# to the X server). Counted from /proc (voluntary context switches) and held
# to a multiple of the refresh rate, not to a time. The rays' pace, read from
# the window's pixels, stays the program's own: one every 4 ms, 250 a second.
# Usage: wakeups_test.sh VANTOREL_BINARY FRAME_RATE PACE_PROBE
set -u

usage="usage: wakeups_test.sh VANTOREL_BINARY FRAME_RATE PACE_PROBE"
program=${1:?$usage}
frame_rate=${2:?$usage}
pace_probe=${3:?$usage}

WAKES_PER_REFRESH=2.5 # two, and room for the odd extra (an event, a late reply)
RAYS_A_SECOND=250
SECONDS_COUNTED=3

for needed in Xvfb xdotool; do
    command -v "$needed" >/dev/null || { echo "wakeups_test: $needed is not installed"; exit 1; }
done

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/checks.sh"
. "$here/../lib/xvfb.sh"
window_session
start_xvfb wakeups_test || exit 1
export SDL_AUDIODRIVER=dummy

refresh=$("$frame_rate") || { echo "wakeups_test: no window: $refresh"; exit 1; }
open_window "$program" || { echo "wakeups_test: the window did not open"; exit 1; }
sleep 1.5 # the title drawn, the rays sweeping

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$app_pid/task/$app_pid/status"; }
start=${EPOCHREALTIME/./}
before=$(switches)
sleep "$SECONDS_COUNTED"
after=$(switches)
now=${EPOCHREALTIME/./}
wakes=$(awk -v n=$((after - before)) -v us=$((now - start)) 'BEGIN { printf "%.1f", n * 1e6 / us }')
limit=$(awk -v r="$refresh" -v k="$WAKES_PER_REFRESH" 'BEGIN { printf "%.1f", r * k }')
check "at the title the program wakes $wakes times a second, at most $WAKES_PER_REFRESH a refresh ($limit at $refresh Hz)" \
    awk -v w="$wakes" -v l="$limit" 'BEGIN { exit !(w <= l) }'

pace=$("$pace_probe" rays "$window" "$SECONDS_COUNTED")
check "the rays' pace read from the pixels, $pace a second, is $RAYS_A_SECOND (-5 % to +2 %)" \
    awk -v p="$pace" -v n="$RAYS_A_SECOND" 'BEGIN { exit !(p >= 0.95 * n && p <= 1.02 * n) }'

finish_checks
