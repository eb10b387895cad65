#!/bin/bash
# Faults around the desktop program in a window on a virtual X server:
#  - the window closed, or SIGTERM, at every stage from the title to the
#    closing screen ends the program with status 0 within 100 ms (or, on a
#    slow machine, five times the longest a program that only waits for a
#    key takes); before
#    that, the window's pixels show the program is at that stage;
#  - without an audio device a whole pass runs as with one, each of its
#    screens as the headless host draws it, with at most one line on
#    standard error;
#  - without a display the program prints one "Graphics error: " line and
#    exits with status 1.
# Usage: desktop_faults.sh VANTOREL_BINARY X11_WINDOW_TOOL VANTOREL_FRAMES KEY_ECHO
set -u

usage="usage: desktop_faults.sh VANTOREL_BINARY X11_WINDOW_TOOL VANTOREL_FRAMES KEY_ECHO"
program=${1:?$usage}
closer=${2:?$usage}
frames_tool=${3:?$usage}
key_echo=${4:?$usage}
window_tool=$closer
# From the close request or the signal to the program's exit; on a slower
# machine, END_RATIO times the longest key_echo takes to end the same way.
LIMIT_MS=100

for needed in Xvfb xdotool; do
    if ! command -v "$needed" >/dev/null; then
        echo "skipped: $needed is not installed"
        exit 77
    fi
done

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/checks.sh"
. "$here/../lib/stage.sh"

. "$here/../lib/xvfb.sh"
window_session

# ---- Without a display ----

free_display=""
for n in $(seq 90 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        free_display=":$n"
        break
    fi
done

without_display() { # without_display WHAT ENV-ARGS...
    local what=$1 status
    shift
    timeout 20 env -u WAYLAND_DISPLAY "$@" "$program" >"$work/out" 2>"$work/err"
    status=$?
    check "$what: exit status 1 (got $status)" test "$status" -eq 1
    check "$what: one line on standard output" test "$(wc -l <"$work/out")" -eq 1
    check "$what: it begins \"Graphics error: \" ($(head -c 80 "$work/out"))" \
        grep -q '^Graphics error: ' "$work/out"
}
without_display "no DISPLAY" -u DISPLAY -u SDL_VIDEODRIVER
without_display "DISPLAY=$free_display with no server there" -u SDL_VIDEODRIVER \
    DISPLAY="$free_display"
without_display "a video driver that does not exist" SDL_VIDEODRIVER=none-such

# ---- A virtual X server ----

start_xvfb desktop_faults || exit 1
export SDL_AUDIODRIVER=dummy

start_program() { open_window "$program"; }

# What ending takes on this machine now, before the first stage.
end_limit_for close
end_limit_for term

# Each stage: how to get there from the start of the program, and the key
# script that leads the headless host to the same picture. Stand By has none:
# it zooms until it ends, and waits for no key. Each key waits for the stage
# before it (type_through): the program throws away keys typed ahead.
reach_title() { :; }
reach_question() { type_through "$window" x; }
reach_number_field() { type_through "$window" xy1; }
reach_stand_by() { type_through "$window" xn && keys 0.1 n; }
reach_first_screen() { type_through "$window" xnn; }
reach_prompt_after_other_key() { type_through "$window" xnna; }
reach_last_screen() { type_through "$window" "xnyo   "; }
reach_closing_screen() { type_through "$window" "xnn    "; }
STAGES="title question number_field stand_by first_screen prompt_after_other_key
        last_screen closing_screen"
script_title="" script_question="x" script_number_field="xy1" script_first_screen="xnn"
script_prompt_after_other_key="xnna" script_last_screen="xnyo   " script_closing_screen="xnn    "

# end_by close|term: asks the program to end and waits for it (await_end).
end_by() {
    if [ "$1" = close ]; then
        await_end "$closer" close "$window"
    else
        await_end kill -TERM "$app_pid"
    fi
}

for stage in $STAGES; do
    for how in close term; do
        what="$how at the $(echo "$stage" | tr _ ' ')"
        if ! start_program; then
            check "$what: the window opens" false
            sed 's/^/     stderr: /' "$work/err"
            continue
        fi
        "reach_$stage"
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"
            check "$what: the program is still running at that stage (it ended with status $?)" false
            sed 's/^/     stderr: /' "$work/err"
            app_pid=""
            continue
        fi
        script_name="script_$stage"
        if [ -n "${!script_name+set}" ]; then
            check "$what: the window shows that stage" shows_stage "$window" "${!script_name}"
        fi
        end_by "$how"
        check "$what: exit status 0 (got $exit_status)" test "$exit_status" = 0
        end_limit_for "$how"
        check "$what: ended within $end_limit ms (took $elapsed_ms ms)" \
            test "$elapsed_ms" -le "$end_limit"
        check "$what: nothing on standard output" test ! -s "$work/out"
        if [ "$exit_status" != 0 ] && [ -s "$work/err" ]; then
            sed 's/^/     stderr: /' "$work/err"
        fi
    done
done

# ---- Without an audio device ----

# A whole pass that waits past the page prompt's hint and beep on screen 1:
# with the dummy driver, with a driver that does not exist, with a device
# that fails to open (the disk driver onto a folder that is not there), and
# with the machine's own drivers and no sound server (here, as in a build
# machine, no sound card either). Each run says at most one line on
# standard error, whatever the sound libraries have to say.
for driver in dummy none-such failing machine; do
    unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE PULSE_SERVER
    case $driver in
    failing) export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/none/audio.raw" ;;
    machine) export PULSE_SERVER=unix:$work/no-sound-server ;;
    *) export SDL_AUDIODRIVER=$driver ;;
    esac
    what="audio driver $driver"
    if ! start_program; then
        check "$what: the window opens" false
        continue
    fi
    type_through "$window" xnn
    check "$what: screen 1" shows_stage "$window" "xnn"
    sleep 8 # the hint comes about 8.1 s after the screen, with its beep, never sooner
    check "$what: screen 1 with its hint" shows_stage "$window" "xnn{pause 9000}"
    check "$what: the program still runs after the beep" kill -0 "$app_pid"
    for n in 2 3 4; do
        keys 0 space
        spaces=$(printf "%$((n - 1))s" "")
        check "$what: screen $n" shows_stage "$window" "xnn$spaces"
    done
    keys 0 space
    check "$what: the closing screen" shows_stage "$window" "xnn    "
    check "$what: the program runs on to the closing screen" kill -0 "$app_pid"
    await_end xdotool key --clearmodifiers q
    check "$what: a key on the closing screen ends it with status 0 (got $exit_status)" \
        test "$exit_status" = 0
    check "$what: nothing on standard output" test ! -s "$work/out"
    check "$what: at most one line on standard error ($(head -c 300 "$work/err" | tr '\n' '|'))" \
        test "$(wc -l <"$work/err")" -le 1
done
unset SDL_DISKAUDIOFILE PULSE_SERVER

finish_checks
