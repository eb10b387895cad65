#!/bin/bash
# Reports the share of a core the desktop program uses while it waits, in a
# window on a virtual X server. Not a test: the figures depend on the machine.
# Usage: measure_cpu.sh VANTOREL_BINARY HOST_LOAD_PROBE [SECONDS]
# (build the probe with: cmake --build BUILD --target host_load_probe)
set -u
program=${1:?usage: measure_cpu.sh VANTOREL_BINARY HOST_LOAD_PROBE [SECONDS]}
probe=${2:?usage: measure_cpu.sh VANTOREL_BINARY HOST_LOAD_PROBE [SECONDS]}
seconds=${3:-10}
screen_size=${SCREEN_SIZE:-1280x1024}

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# share PID SECONDS: percent of a core that PID (and, separately, the X
# server drawing its picture) used over that time
share() {
    local app0 x0 app1 x1
    app0=$(cpu_ticks "$1")
    x0=$(cpu_ticks "$xvfb_pid")
    sleep "$2"
    app1=$(cpu_ticks "$1")
    x1=$(cpu_ticks "$xvfb_pid")
    echo "program $(echo "scale=2; 100 * ($app1 - $app0) / $ticks / $2" | bc) %," \
        "X server $(echo "scale=2; 100 * ($x1 - $x0) / $ticks / $2" | bc) %"
}

"$program" >/dev/null 2>&1 &
pid=$!
sleep 2
window=$(xdotool search --all --pid "$pid" --name '^Vantorel$' | head -n 1)
xdotool windowfocus --sync "$window"
echo "title (rays between key polls):    $(share "$pid" "$seconds")"
xdotool key x
sleep 1
echo "questions (wheel, delay 5):         $(share "$pid" "$seconds")"
xdotool key n
sleep 1
xdotool key n
sleep 2
echo "page prompt (delay 100, no change): $(share "$pid" "$seconds")"
for _ in 1 2 3 4; do
    xdotool key space
    sleep 1
done
echo "closing screen (palette, delay 100): $(share "$pid" "$seconds")"
kill "$pid"
wait "$pid"

for mode in wheel rays idle palette; do
    "$probe" "$mode" "$seconds"
done
