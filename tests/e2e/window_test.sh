#!/bin/bash
# End-to-end test of the desktop program: the real binary in a real window on
# a virtual X server, driven by xdotool.
# Usage: window_test.sh VANTOREL_BINARY X11_WINDOW_TOOL KEY_ECHO VANTOREL_FRAMES
set -u

usage="usage: window_test.sh VANTOREL_BINARY X11_WINDOW_TOOL KEY_ECHO VANTOREL_FRAMES"
program=${1:?$usage}
tool=${2:?$usage}
key_echo=${3:?$usage}
frames_tool=${4:?$usage}
window_tool=$tool

for needed in Xvfb xdotool; do
    if ! command -v "$needed" >/dev/null; then
        echo "window_test: $needed is not installed"
        exit 1
    fi
done

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/checks.sh"
. "$here/../lib/stage.sh"

. "$here/../lib/xvfb.sh"
window_session

# ---- Without a display: one line on standard output, status 1 ----

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" >"$work/out" 2>"$work/err"
status=$?
check "without a display the program exits with status 1 (got $status)" test "$status" -eq 1
check "without a display it prints one line" test "$(wc -l <"$work/out")" -eq 1
check "that line starts \"Graphics error: \"" grep -q '^Graphics error: ' "$work/out"
sed 's/^/     /' "$work/out"

# ---- A virtual X server on a display number it picks itself ----

start_xvfb window_test || exit 1

start_program() { # start_program [BINARY]: runs it in the background, sets app_pid
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    "${1:-$program}" >"$work/out" 2>"$work/err" &
    app_pid=$!
}

running() { kill -0 "$app_pid" 2>/dev/null; }

exit_status="" # set by ended_within
ended_within() { # ended_within SECONDS: true when the program has exited by then
    for _ in $(seq $(($1 * 10))); do
        if ! running; then
            wait "$app_pid"
            exit_status=$?
            app_pid=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}

press() { # press KEY PAUSE: types one key into the window, then waits
    xdotool key --clearmodifiers "$1"
    sleep "$2"
}

yellow_pixels() { "$tool" count "$window" FFFF55 "$@"; }

# ---- A whole run: title, questions, paging, the closing screen ----

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
start_program
check "the window titled \"Vantorel\" opens" find_window
geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p')
check "the window is 640 x 480 on a 1280 x 1024 screen (got $geometry)" test "$geometry" = 640x480
check "the title is up" shows_stage "$window" ""
press x 0     # ends the title
check "the first question waits for its answer" shows_stage "$window" "x"
press n 0     # no new line impedance
press n 0     # no new load
# Stand By throws away what is typed while it runs.
check "result screen 1 is up" shows_stage "$window" "xnn"
press space 0 # result screen 2
check "result screen 2 is up" shows_stage "$window" "xnn "
bottom_before=$(yellow_pixels 0 440 640 40)
# The idle hint and its beep come about 8.1 s after the screen. Meanwhile,
# for 9 s, how late this shell's 5 ms naps end at worst: how long the
# program's delay(5) for the beep may really take on this machine now.
late_us=0
nap_end=$((${EPOCHREALTIME/./} + 9000000))
while nap_start=${EPOCHREALTIME/./} && [ "$nap_start" -lt "$nap_end" ]; do
    read -r -t 0.005 -u "$nap_fd" _
    late=$((${EPOCHREALTIME/./} - nap_start - 5000))
    [ "$late" -gt "$late_us" ] && late_us=$late
done
check "screen 2 shows the idle hint" shows_stage "$window" "xnn {pause 9000}"
check "the program still runs at the page prompt" running
bottom_after=$(yellow_pixels 0 440 640 40)
check "the idle hint shows in yellow along the bottom ($bottom_before -> $bottom_after pixels)" \
    test "$bottom_after" -gt "$bottom_before"
small=$(yellow_pixels)
xdotool windowmove --sync "$window" 0 0
xdotool windowsize --sync "$window" 1280 1000
large=$((small * 4))
check "a 1280 x 1000 window shows the picture at twice the size ($small -> $large yellow pixels)" \
    becomes "$large" yellow_pixels
check "there is yellow on screen 2 to count" test "$small" -gt 0
xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
check "a window shown again draws its picture again" becomes "$large" yellow_pixels
# Each screen takes its keys once it is drawn.
press space 0
check "result screen 3 is up, twice the size" shows_stage "$window" "xnn  " "0 20 1280 960"
press space 0
check "result screen 4 is up, twice the size" shows_stage "$window" "xnn   " "0 20 1280 960"
press space 0
check "the closing screen is up, twice the size" shows_stage "$window" "xnn    " "0 20 1280 960"
check "the program still runs at the closing screen" running
press q 0     # any key but y ends the program
check "a key on the closing screen ends the program" ended_within 5
check "the program exits with status 0 (got $exit_status)" test "$exit_status" = 0
check "nothing was written to standard output" test ! -s "$work/out"
# The hint's 5 ms beep is 220 samples at 44.1 kHz; the tone lasts as long as
# the program's delay(5) really took, a fraction of a millisecond more: up
# to 10 ms, and twice as late as this shell's naps were at worst.
check "the idle beep went to the audio device" test -s "$work/audio.raw"
sounding=$(od -An -v -td2 -w2 "$work/audio.raw" 2>/dev/null | awk '$1 != 0' | wc -l)
longest=$((441 + 2 * late_us * 441 / 10000))
check "the idle beep played a short tone ($sounding samples at 44.1 kHz, up to $longest)" \
    test "$sounding" -ge 215 -a "$sounding" -le "$longest"

# ---- A key typed into a full buffer is lost with a short beep ----

# Stand By reads no keys: twenty typed while it runs overflow the buffer of
# fifteen, and each lost one beeps 40 ms at 440 Hz; the flush after it leaves
# screen 1 waiting, before its prompt's hint.
export SDL_DISKAUDIOFILE="$work/lost.raw"
start_program
find_window
type_through "$window" xn
xdotool key --clearmodifiers --delay 5 n a a a a a a a a a a a a a a a a a a a a
check "keys lost in Stand By leave screen 1 waiting" shows_stage "$window" "xnn"
kill -TERM "$app_pid" && ended_within 3
# The device's file is whole once the program has ended.
sounding=$(od -An -v -td2 -w2 "$work/lost.raw" 2>/dev/null | awk '$1 != 0' | wc -l)
check "the lost keys beeped: at least 40 ms of tone ($sounding samples at 44.1 kHz)" \
    test "$sounding" -ge 1700
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE

# ---- Closing the window ends the program at once, with status 0 ----

start_program
check "the window opens again" find_window
sleep 1
"$tool" close "$window"
check "closing the window at the title ends the program" ended_within 3
check "the program exits with status 0 after its window was closed (got $exit_status)" \
    test "$exit_status" = 0
check "the window is gone" test -z "$(xdotool search --name '^Vantorel$' 2>/dev/null)"

# ---- Keys arrive as the PC keyboard delivered them, each once ----

# Plain characters keep their case; Ctrl+letter is 1 to 26; Alt+letter or
# digit and the editing and function keys are 0 and a scan code. F11 and
# Alt+Enter switch full screen and never reach the program; neither does
# Ctrl with a digit, which has no value.
start_program "$key_echo"
find_window
xdotool key --clearmodifiers --delay 80 a A shift+b ctrl+c alt+d alt+shift+e Return KP_Enter \
    BackSpace Tab Up Delete F1 F10 F12 F11 F11 alt+Return alt+Return space minus alt+1 alt+0 \
    ctrl+1 Escape
ended_within 5
typed=$(tr '\n' ' ' <"$work/out")
expected="97 65 66 3 0 32 0 18 13 13 8 9 0 72 0 83 0 59 0 68 0 134 32 45 0 120 0 129 27 "
check "keys give their PC values ($typed)" test "$typed" = "$expected"
check "the key program exits with status 0 after Escape (got $exit_status)" test "$exit_status" = 0

# ---- SIGTERM and SIGINT end it the same way ----

for signal in TERM INT; do
    start_program
    find_window
    press x 1
    kill -s "$signal" "$app_pid"
    check "SIG$signal ends the program" ended_within 3
    check "the program exits with status 0 after SIG$signal (got $exit_status)" \
        test "$exit_status" = 0
done

finish_checks
