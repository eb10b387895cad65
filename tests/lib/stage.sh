# Shared by the window tests: checks by pixels which stage the program in a
# window is at. Source it after checks.sh; set `frames_tool` (vantorel-frames),
# `window_tool` (x11_window_tool) and `work`.
#
# shows_stage WINDOW SCRIPT [X Y W H]: true once the window shows, within
# STAGE_WAIT_S seconds, at 640 x 480 or scaled to W x H at X, Y on black,
# what the headless host shows at the moment the program, typed SCRIPT (the
# key script of vantorel-frames), begins to wait for its next key. Only what
# does not animate while the program waits is compared: inside the title's
# ring (its rays sweep outside it), the question lines (the wheel above them
# starts from the clock and leaves red dots), the closing screen but for
# "Restart?" (its colour cycles), and result screens whole. It looks every
# 0.1 s, so that a busy machine may take its time to draw; says what
# differed on failure.
STAGE_WAIT_S=${STAGE_WAIT_S:-10}
shows_stage() {
    local window=$1 script=$2 place=${3:-0 0 640 480} dir last part deadline
    dir=$(mktemp -d "$work/frames.XXXXXX")
    last=$("$frames_tool" --out "$dir" "$script" | grep ' s$' | tail -n 1 | cut -d' ' -f1)
    case "$last" in
    *-title*) part="220 140 200 196" ;;
    *-questions*) part="0 252 640 228" ;;
    *-closing*) part="0 0 640 480 5555FF" ;;
    *) part="" ;;
    esac
    deadline=$((SECONDS + STAGE_WAIT_S))
    # shellcheck disable=SC2086
    until "$window_tool" compare "$window" "$dir/$last" $place $part >"$dir/differ"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "     the window differs from $last of '$script' in $(cat "$dir/differ") pixels"
            cp "$dir/$last" "$work/expected-$last" 2>/dev/null
            return 1
        fi
        sleep 0.1
    done
    return 0
}

# type_through WINDOW SCRIPT [X Y W H]: types the keys of SCRIPT (characters
# of the key script of vantorel-frames: a space is Space, \r is Enter) into
# the window, each once the window shows (as shows_stage, at X Y W H if
# given) the stage the keys before it lead to, since the program throws away
# keys typed ahead of some stages. False, saying so, when a stage does not
# show.
type_through() {
    local window=$1 script=$2 place=${3:-0 0 640 480} i key
    for ((i = 0; i < ${#script}; i++)); do
        shows_stage "$window" "${script:0:i}" "$place" || return 1
        case "${script:i:1}" in
        " ") key=space ;;
        $'\r') key=Return ;;
        *) key=${script:i:1} ;;
        esac
        xdotool key --clearmodifiers "$key"
    done
}
