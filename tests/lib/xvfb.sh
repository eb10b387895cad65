# Shared by the window tests: a virtual X server on a display number it picks
# itself, and starting the program in it. Source it, set `work` to a scratch
# folder, then `start_xvfb NAME [WIDTHxHEIGHT]` (1280x1024 unless given); it
# sets DISPLAY and xvfb_pid, or says why and returns 1. The caller kills
# xvfb_pid when it is done. -noreset keeps the server up between clients: by
# default it resets when its last client leaves, and a program started during
# the reset cannot connect.

xvfb_pid=""

start_xvfb() { # start_xvfb NAME [WIDTHxHEIGHT]
    Xvfb -displayfd 3 -screen 0 "${2:-1280x1024}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        echo "$1: Xvfb did not start"
        cat "$work/xvfb.log"
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

app_pid=""

# Makes the scratch folder `work` and ends the program under test and the
# server, and removes the folder, when the script exits.
window_session() {
    work=$(mktemp -d)
    trap end_window_session EXIT
}

end_window_session() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}

window=""

# Waits up to 10 s for the window titled "Vantorel" of process $app_pid, and
# focuses it. Sets window; false when no window came.
find_window() {
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --all --pid "$app_pid" --name '^Vantorel$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
    [ -n "$window" ]
}

# Starts COMMAND in the background, standard output and error to $work/out
# and $work/err, and waits for its window (find_window). Sets app_pid and
# window; false when no window came.
open_window() { # open_window COMMAND [ARGS...]
    "$@" >"$work/out" 2>"$work/err" &
    app_pid=$!
    find_window
}

# Types the keys into the focused window 150 ms apart, then waits.
keys() { # keys PAUSE KEY...
    local pause=$1
    shift
    xdotool key --clearmodifiers --delay 150 "$@"
    sleep "$pause"
}

exit_status=""
elapsed_ms=""
# A file descriptor that is never ready: read -t on it naps without a fork.
exec {nap_fd}<> <(:)
# await_end COMMAND...: runs COMMAND, which asks the program $app_pid to end,
# and waits for it to end, at most 3 s, looking every 2 ms. Sets exit_status
# (the program's, or a note that it still ran; it is then killed) and
# elapsed_ms, from COMMAND to the end. It polls rather than waits: wait -n
# misses a program that ended before the wait began, and a timer process
# signalled before it runs sleep would run the script's EXIT trap.
await_end() {
    local start now
    start=${EPOCHREALTIME/./}
    "$@"
    now=$start
    while kill -0 "$app_pid" 2>/dev/null && [ $((now - start)) -lt 3000000 ]; do
        read -r -t 0.002 -u "$nap_fd" _
        now=${EPOCHREALTIME/./}
    done
    now=${EPOCHREALTIME/./}
    elapsed_ms=$(((now - start) / 1000))
    if kill -0 "$app_pid" 2>/dev/null; then
        kill -KILL "$app_pid"
        wait "$app_pid" 2>/dev/null
        exit_status="none (still running after 3 s)"
    else
        wait "$app_pid"
        exit_status=$?
    fi
    app_pid=""
}

END_RATIO=5
end_limit=""
reference_end_ms=0
# end_limit_for close|term [KEY]: sets end_limit, what a program may take to
# end now when asked so, in ms: LIMIT_MS, or on a machine slower than that
# allows, END_RATIO times the longest that key_echo ($key_echo, a program on
# the same host that only waits for a key) has taken in this run to end when
# asked the same way (its window closed, or SIGTERM), with KEY held down if
# given; it is asked once more here. Keeps exit_status, elapsed_ms, app_pid
# and window.
end_limit_for() {
    local kept_status=$exit_status kept_ms=$elapsed_ms kept_pid=$app_pid kept_window=$window
    if open_window "$key_echo"; then
        if [ -n "${2:-}" ]; then
            xdotool keydown "$2"
            sleep 0.5
        fi
        if [ "$1" = close ]; then
            await_end "$window_tool" close "$window"
        else
            await_end kill -TERM "$app_pid"
        fi
        [ -n "${2:-}" ] && xdotool keyup "$2"
        if [ "$exit_status" = 0 ] && [ "$elapsed_ms" -gt "$reference_end_ms" ]; then
            reference_end_ms=$elapsed_ms
        fi
    fi
    end_limit=$((END_RATIO * reference_end_ms))
    [ "$end_limit" -lt "$LIMIT_MS" ] && end_limit=$LIMIT_MS
    exit_status=$kept_status elapsed_ms=$kept_ms app_pid=$kept_pid window=$kept_window
}
