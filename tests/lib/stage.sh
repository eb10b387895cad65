# Shared by the window tests: checks by pixels which stage the program in a
# window is at. Source it after checks.sh; set `frames_tool` (vantorel-frames),
# `window_tool` (x11_window_tool) and `work`.
#
# shows_stage WINDOW SCRIPT [X Y W H]: true when the window shows, at 640 x
# 480 or scaled to W x H at X, Y on black, what the headless host shows at the moment the program, typed SCRIPT (the key script
# of vantorel-frames), begins to wait for its next key. Only what does not
# animate while the program waits is compared: inside the title's ring (its
# rays sweep outside it), the question lines (the wheel above them starts
# from the clock and leaves red dots), the closing screen but for "Restart?"
# (its colour cycles), and result screens whole. Says what differed on failure.
shows_stage() {
    local window=$1 script=$2 place=${3:-0 0 640 480} dir last part
    dir=$(mktemp -d "$work/frames.XXXXXX")
    last=$("$frames_tool" --out "$dir" "$script" | grep ' s$' | tail -n 1 | cut -d' ' -f1)
    case "$last" in
    *-title*) part="220 140 200 196" ;;
    *-questions*) part="0 252 640 228" ;;
    *-closing*) part="0 0 640 480 5555FF" ;;
    *) part="" ;;
    esac
    # shellcheck disable=SC2086
    if "$window_tool" compare "$window" "$dir/$last" $place $part >"$dir/differ"; then
        return 0
    fi
    echo "     the window differs from $last of '$script' in $(cat "$dir/differ") pixels"
    cp "$dir/$last" "$work/expected-$last" 2>/dev/null
    return 1
}
