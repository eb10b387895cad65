#!/bin/bash
# The share of one core that the desktop program uses while it waits for a
# key, in a window on a virtual X server: at the question screen (the waiting
# wheel turns) and at the page prompt (idle, with one hint and beep in the
# time measured). Exits with status 1 when a share is over its target.
# Usage: wait_cpu.sh VANTOREL_BINARY [SECONDS]
# The audio driver is SDL_AUDIODRIVER, dummy unless set.
set -u
program=${1:?usage: wait_cpu.sh VANTOREL_BINARY [SECONDS]}
seconds=${2:-10}
QUESTION_TARGET=5 # per cent of one core
PROMPT_TARGET=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

for needed in Xvfb xdotool; do
    command -v "$needed" >/dev/null || { echo "wait_cpu: $needed is not installed"; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -TERM "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

. "$(cd "$(dirname "$0")" && pwd)/../tests/lib/xvfb.sh"
start_xvfb wait_cpu || exit 2

# CPU time of every thread of a process so far, in nanoseconds.
cpu_ns() {
    local total=0 t run
    for t in /proc/"$1"/task/*/schedstat; do
        read -r run _ <"$t" && total=$((total + run))
    done
    echo "$total"
}

# share PID: per cent of one core PID used over the next $seconds seconds.
share() {
    local before after
    before=$(cpu_ns "$1")
    sleep "$seconds"
    after=$(cpu_ns "$1")
    awk -v d=$((after - before)) -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / (s * 1e9) }'
}

"$program" >/dev/null 2>&1 &
app_pid=$!
find_window || { echo "wait_cpu: the window did not open"; exit 2; }
sleep 1
xdotool key x # ends the title
sleep 1
xserver_before=$(cpu_ns "$xvfb_pid")
question=$(share "$app_pid")
question_x=$(awk -v d=$(($(cpu_ns "$xvfb_pid") - xserver_before)) -v s="$seconds" \
    'BEGIN { printf "%.2f", 100 * d / (s * 1e9) }')
xdotool key n
sleep 0.5
xdotool key n
sleep 2 # Stand By, the analysis and result screen 1
xserver_before=$(cpu_ns "$xvfb_pid")
prompt=$(share "$app_pid")
prompt_x=$(awk -v d=$(($(cpu_ns "$xvfb_pid") - xserver_before)) -v s="$seconds" \
    'BEGIN { printf "%.2f", 100 * d / (s * 1e9) }')

echo "over $seconds s, audio driver $SDL_AUDIODRIVER:"
echo "question screen (waiting wheel): $question % of one core (target < $QUESTION_TARGET %);" \
    "X server $question_x %"
echo "page prompt (idle, one beep):    $prompt % of one core (target < $PROMPT_TARGET %);" \
    "X server $prompt_x %"
awk -v q="$question" -v p="$prompt" -v qt=$QUESTION_TARGET -v pt=$PROMPT_TARGET \
    'BEGIN { exit !(q < qt && p < pt) }'
