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
