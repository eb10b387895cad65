#!/bin/bash
# The window program's options, full screen and scaling, on a virtual X
# server of a projector's size (1366 x 768) without a window manager:
#  - --help, --version and a bad option answer without opening a window;
#  - --fullscreen shows the picture 768 pixels high, sharp, as the headless
#    host draws it; Esc leaves full screen without reaching the program;
#    --mute plays no tone where the page prompt beeps;
#  - F11 pressed many times and held shows the right picture each time, and
#    SIGTERM still ends the program within 100 ms (or five times what a
#    program that only waits for a key takes, on a slow machine);
#  - --contrast shows every colour on black at 4.5:1 or more;
#  - the title names the line on the result screens, and the icon is
#    data/vantorel.svg as librsvg renders it.
#  - a picture held back by the display's refresh is shown by the wait that
#    follows;
#  - with a window manager (openbox), F11 asks it for full screen and back.
# Usage: window_options_test.sh VANTOREL X11_WINDOW_TOOL KEY_ECHO VANTOREL_REPORT HELD_PICTURE VANTOREL_FRAMES
set -u

usage="usage: window_options_test.sh VANTOREL X11_WINDOW_TOOL KEY_ECHO VANTOREL_REPORT HELD_PICTURE VANTOREL_FRAMES"
program=${1:?$usage}
tool=${2:?$usage}
key_echo=${3:?$usage}
report=${4:?$usage}
held_picture=${5:?$usage}
frames_tool=${6:?$usage}
window_tool=$tool
# From the signal to the program's exit; on a slower machine, END_RATIO
# times the longest key_echo takes to end the same way.
LIMIT_MS=100

for needed in Xvfb xdotool openbox rsvg-convert; do
    if ! command -v "$needed" >/dev/null; then
        echo "window_options_test: $needed is not installed"
        exit 1
    fi
done

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/checks.sh"
. "$here/../lib/stage.sh"
. "$here/../lib/xvfb.sh"
window_session

# ---- Answers without a window ----

# Without a display a program that tried to open its window would fail with
# status 1 and "Graphics error: "; these never try.
answer() { # answer WHAT STATUS ARGS...: runs without a display
    local what=$1 expected=$2 status
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" "$@" >"$work/out" 2>"$work/err"
    status=$?
    check "$what: status $expected (got $status)" test "$status" -eq "$expected"
    check "$what: no window was tried" sh -c "! grep -q 'Graphics error' '$work/out' '$work/err'"
}
answer "--help" 0 --help
check "--help prints the usage on standard output" grep -q '^Usage: vantorel' "$work/out"
check "--help says nothing on standard error" test ! -s "$work/err"
answer "--version" 0 --version
check "--version prints the version ($(head -c 40 "$work/out"))" \
    grep -qE '^vantorel [0-9]+\.[0-9]+\.[0-9]+$' "$work/out"
answer "an unknown option" 2 --fullscreen --full-screen
check "an unknown option is named on one line of standard error ($(head -c 80 "$work/err"))" \
    sh -c "test \$(wc -l <'$work/err') -eq 1 && grep -q -- \"'--full-screen'\" '$work/err'"
check "an unknown option prints nothing on standard output" test ! -s "$work/out"
answer "a stray argument" 2 stray
check "a stray argument is named on one line of standard error" \
    sh -c "test \$(wc -l <'$work/err') -eq 1 && grep -q \"'stray'\" '$work/err'"

# ---- The headless host's result screens, for comparison ----

if ! "$report" --screens "$work/reference" >/dev/null 2>"$work/err"; then
    check "vantorel-report draws the reference screens" false
    cat "$work/err"
    finish_checks
fi

start_xvfb window_options_test 1366x768 || exit 1

geometry() { xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: //p'; }

# shows PICTURE X Y W H: waits up to 10 s for the window to show the picture
# there, sharply scaled; sets mismatched to the pixels that differ (0 once
# it does).
shows() {
    local deadline=$((SECONDS + 10))
    until mismatched=$("$tool" compare "$window" "$@"); do
        [ "$SECONDS" -ge "$deadline" ] && return
        sleep 0.1
    done
}

# ---- --fullscreen --mute: the first result screen, its prompt and Esc ----

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
rm -f "$work/audio.raw"
if open_window "$program" --fullscreen --mute; then
    check "--fullscreen covers the 1366 x 768 screen" becomes 1366x768 geometry
    check "the window's icon is 64 x 64 (got $("$tool" icon "$window"))" \
        test "$("$tool" icon "$window")" = 64x64
    # The one icon, as librsvg renders it and libpng reads it back.
    rsvg-convert --width 64 --height 64 --output "$work/icon.png" "$here/../../data/vantorel.svg"
    differ=$("$tool" icon "$window" "$work/icon.png" | tail -1)
    check "the window's icon is data/vantorel.svg as librsvg renders it ($differ pixels differ)" \
        test "$differ" = 0
    type_through "$window" xnn "171 0 1024 768" # the first result screen, and its prompt starts
    check "the title names the line" \
        becomes "Vantorel: 50 ohm line, load 50+j0 ohm" xdotool getwindowname "$window"
    shows "$work/reference/screen-1.png" 171 0 1024 768
    check "full screen shows the picture 1024 x 768 in the middle, sharp, as the headless host draws it ($mismatched pixels differ)" \
        test "$mismatched" = 0
    keys 0 Escape
    check "Esc leaves full screen" becomes 640x480 geometry
    shows "$work/reference/screen-1.png" 0 0 640 480
    check "the window shows the picture at its own size after Esc ($mismatched pixels differ)" \
        test "$mismatched" = 0
    # An Esc that reached the page prompt would end its hints and beeps. The
    # hint comes about 8.1 s after the screen.
    bottom_before=$("$tool" count "$window" FFFF55 0 440 640 40)
    more_yellow() { [ "$("$tool" count "$window" FFFF55 0 440 640 40)" -gt "$bottom_before" ]; }
    check "the prompt's hint still comes after Esc (from $bottom_before yellow pixels)" within 15 more_yellow
    sounding=0
    [ -f "$work/audio.raw" ] && sounding=$(od -An -v -td2 -w2 "$work/audio.raw" | awk '$1 != 0' | wc -l)
    check "--mute: no tone where the hint beeps ($sounding samples sounded)" test "$sounding" -eq 0
    await_end kill -TERM "$app_pid"
    check "--fullscreen --mute: exit status 0 after SIGTERM (got $exit_status)" test "$exit_status" = 0
else
    check "the window opens with --fullscreen --mute" false
    sed 's/^/     stderr: /' "$work/err"
fi
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
export SDL_AUDIODRIVER=dummy

# ---- F11 many times and held, without a window manager ----

if open_window "$program"; then
    type_through "$window" xnn
    check "the first result screen" becomes "Vantorel: 50 ohm line, load 50+j0 ohm" \
        xdotool getwindowname "$window"
    xdotool key --clearmodifiers --delay 20 $(printf 'F11 %.0s' $(seq 25))
    check "after 25 presses of F11 the window is in full screen" becomes 1366x768 geometry
    shows "$work/reference/screen-1.png" 171 0 1024 768
    check "and shows the whole picture, sharp ($mismatched pixels differ)" test "$mismatched" = 0
    xdotool key --clearmodifiers alt+Return
    check "Alt+Enter, the 26th switch, gives the window back" becomes 640x480 geometry
    shows "$work/reference/screen-1.png" 0 0 640 480
    check "and the picture at its own size, neither magnified nor cropped ($mismatched pixels differ)" \
        test "$mismatched" = 0
    # Held, the key repeats, some 25 times a second; it switches once.
    xdotool keydown F11
    check "F11 held switches to full screen" becomes 1366x768 geometry
    seen=""
    for _ in $(seq 12); do
        seen="$seen $(geometry)"
        sleep 0.15
    done
    xdotool keyup F11
    sleep 0.3
    check "F11 held for 2 s more stays in full screen (seen:$seen)" \
        test "$(echo $seen | tr ' ' '\n' | sort -u)" = 1366x768
    shows "$work/reference/screen-1.png" 171 0 1024 768
    check "and shows the picture right ($mismatched pixels differ)" test "$mismatched" = 0
    xdotool keydown F11
    sleep 2
    await_end kill -TERM "$app_pid"
    xdotool keyup F11
    check "SIGTERM while F11 is held: exit status 0 (got $exit_status)" test "$exit_status" = 0
    end_limit_for term F11
    check "SIGTERM while F11 is held: ended within $end_limit ms (took $elapsed_ms ms)" \
        test "$elapsed_ms" -le "$end_limit"
else
    check "the window opens" false
fi

# ---- Esc reaches the program in a window, not in full screen ----

if open_window "$key_echo"; then
    xdotool key --clearmodifiers --delay 150 F11 Escape a Escape
    for _ in $(seq 30); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    typed=$(tr '\n' ' ' <"$work/out")
    check "Esc in full screen is kept from the program, in a window it arrives ($typed)" \
        test "$typed" = "97 27 "
else
    check "the key program's window opens" false
fi

# ---- A picture drawn within a refresh of the last, then a wait for a key ----

if open_window "$held_picture"; then
    check "the picture held back by the refresh is shown while getch waits (307200 yellow pixels)" \
        becomes 307200 "$tool" count "$window" FFFF55
    keys 0.3 x
else
    check "the held-picture program's window opens" false
fi

# ---- --contrast on the standing-wave screen ----

if open_window "$program" --contrast; then
    # Its colours are not the headless host's: keys wait for the title's
    # light background, the questions' black one, and after Stand By (which
    # throws away what is typed while it runs) the result screen's window
    # title.
    black_below() { [ "$("$tool" count "$window" 000000)" -lt "$1" ]; }
    black_above() { [ "$("$tool" count "$window" 000000)" -gt "$1" ]; }
    within 10 black_below 150000
    keys 0 x
    within 10 black_above 250000
    keys 0 n n
    becomes "Vantorel: 50 ohm line, load 50+j0 ohm" xdotool getwindowname "$window" >/dev/null
    keys 1 space space space
    lowest=$("$tool" contrast "$window")
    check "--contrast: every colour on screen 4 stands out from black ($lowest:1)" \
        awk -v c="$lowest" 'BEGIN { exit !(c >= 4.5) }'
    keys 0 space y
    check "a new pass's questions give the title back" becomes Vantorel xdotool getwindowname "$window"
    await_end kill -TERM "$app_pid"
    check "--contrast: exit status 0 after SIGTERM (got $exit_status)" test "$exit_status" = 0
else
    check "the window opens with --contrast" false
fi

# ---- With a window manager, which the window asks for full screen ----

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1
if open_window "$program"; then
    type_through "$window" xnn
    becomes "Vantorel: 50 ohm line, load 50+j0 ohm" xdotool getwindowname "$window" >/dev/null
    keys 0 F11
    check "with a window manager F11 gives full screen" becomes 1366x768 geometry
    shows "$work/reference/screen-1.png" 171 0 1024 768
    check "with a window manager full screen shows the picture right ($mismatched pixels differ)" \
        test "$mismatched" = 0
    keys 0 F11
    check "with a window manager F11 again gives the window back" becomes 640x480 geometry
    shows "$work/reference/screen-1.png" 0 0 640 480
    check "and the picture at its own size ($mismatched pixels differ)" test "$mismatched" = 0
    await_end kill -TERM "$app_pid"
    check "with a window manager: exit status 0 after SIGTERM (got $exit_status)" \
        test "$exit_status" = 0
else
    check "the window opens with a window manager" false
fi
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null

finish_checks
