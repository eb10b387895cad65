#!/bin/bash
# Writes the keystroke fuzzer's seed inputs into fuzz/seeds/keys (see the
# encoding at the top of keys_fuzzer.cpp). Each seed is a whole run of the
# program: the title, the questions, paging and the closing screen.
set -eu
export LC_ALL=C
out="$(dirname "$0")/seeds/keys"
mkdir -p "$out"

seed="" # bytes of the seed being built, as printf escapes

byte() { seed+=$(printf '\\x%02x' "$1"); }
# key MS VALUE...: each value after MS milliseconds (a multiple of 8, below 1792)
key() {
    local ms=$1
    shift
    for v in "$@"; do
        byte $((ms / 8))
        byte "$v"
    done
}
# text MS STRING: each character after MS milliseconds
text() {
    local ms=$1 s=$2 i
    for ((i = 0; i < ${#s}; i++)); do
        key "$ms" "$(printf '%d' "'${s:i:1}")"
    done
}
ext() { byte $((0xE0 + $1 / 100)); byte "$2"; } # ext MS SCAN: a two-part key
pause() { byte 0xF0; byte $(($1 / 120)); }      # pause MS, up to 30600
burst() { byte $((0xF7 + $1 / 4)); byte "$2"; } # burst N VALUE, N a multiple of 4 up to 32
start() { seed=""; byte "$1"; }                 # start OPTIONS
write() { printf "$seed" >"$out/$1"; }

SPACE=32 BACKSPACE=8 ENTER=13
title() { key 200 107; } # any key ends the title
# After the last answer: Stand By, then the four screens paged forward.
page_all() {
    key 1000 $SPACE
    key 200 $SPACE $SPACE $SPACE
}

start 0
title
text 200 nn
page_all
key 500 120
write default-pass

start 1 # no audio device
title
text 200 nn
pause 20000 # the prompt's hint and beeps
page_all
key 500 120
write default-pass-silent

start 0
title
text 200 nyo
page_all
key 500 121 # restart
text 200 nys
key 1000 $SPACE
key 200 $BACKSPACE $BACKSPACE $SPACE $SPACE $SPACE $SPACE
key 500 110
write open-then-short

start 0
title
text 200 y
text 104 32767
key 104 $ENTER
text 200 yu
text 104 32767
key 104 $ENTER
text 104 -32767
key 104 $ENTER
page_all
key 500 89
text 200 y
text 104 1
key 104 $ENTER
text 200 yu
text 104 1
key 104 $ENTER
text 104 32767
key 104 $ENTER
page_all
key 500 27
write user-load-extremes

start 0
title
text 200 y
text 104 99999999
key 104 $ENTER
text 200 yu
text 104 0012
key 104 $BACKSPACE $BACKSPACE
key 104 $ENTER
text 104 -
key 104 $BACKSPACE
text 104 --77
key 104 $ENTER
page_all
key 500 121
text 200 nyU
key 104 $ENTER $ENTER
page_all
key 500 13
write number-fields

start 0
title
burst 32 121
text 200 nn
key 1000 $SPACE
ext 200 $SPACE  # a two-part key whose second value is Space
ext 200 72
key 200 65 $SPACE
burst 20 $SPACE
pause 9000
key 200 $SPACE
ext 500 68
ext 100 68
write two-part-and-bursts

# ---- Graphics fuzzer seeds (see graphics_fuzzer.cpp) ----

out="$(dirname "$0")/seeds/graphics"
mkdir -p "$out"
MOVETO=0 LINE=2 LINEREL=3 SETLINESTYLE=5 PUTPIXEL=6 CIRCLE=8 SETCOLOR=9 SETPALETTE=10
SETBKCOLOR=11 SETFILLSTYLE=12 FLOODFILL=13 SETTEXTSTYLE=14 SETUSERCHARSIZE=15
SETTEXTJUSTIFY=16 OUTTEXT=17 OUTTEXTXY=18 CLEARDEVICE=20 POLAR_LINEREL=21 DRAW_PHASOR=22
SHOW=23 WIDE=128

half() { for v; do byte $((v & 0xFF)); byte $(((v >> 8) & 0xFF)); done; }
word() { for v; do half $((v & 0xFFFF)) $(((v >> 16) & 0xFFFF)); done; }
op() { byte "$1"; shift; half "$@"; }
wide() { byte $((WIDE + $1)); shift; word "$@"; }
str() { # str TEXT: a length byte, then the text's bytes
    local s=$1 i
    byte ${#s}
    for ((i = 0; i < ${#s}; i++)); do
        byte "$(printf '%d' "'${s:i:1}")"
    done
}

seed=""
op $SETPALETTE 5 0
op $SETBKCOLOR 7
op $SETFILLSTYLE 7 8
op $FLOODFILL 1 1 15
op $SETTEXTJUSTIFY 1 1
op $SETTEXTSTYLE 4 0 8
op $SETCOLOR 15
op $OUTTEXTXY 320 220; str "The End."
op $SHOW
write hatch-fill-and-text

seed=""
op $SETLINESTYLE 4; word 0xAAAA; half 3
op $LINE -32768 -32768 32767 32767
op $LINE 32767 -32768 -32768 32767
op $CIRCLE 320 240 32767
op $CIRCLE -32768 240 32767
op $MOVETO 320 240
op $LINEREL 32767 -32768
op $PUTPIXEL 639 479 255
op $PUTPIXEL 640 480 15
op $POLAR_LINEREL -32768 32767
op $DRAW_PHASOR 32767 -32768
op $SETFILLSTYLE 1 12
op $FLOODFILL 300 200 1
op $SHOW
write extreme-lines-and-circles

seed=""
op $SETTEXTSTYLE 1 0 0
op $SETUSERCHARSIZE 32767 1 1 32767
op $SETTEXTJUSTIFY 2 2
op $OUTTEXTXY 639 0; str "Wg|~%"
op $SETUSERCHARSIZE 28 7 28 7
op $MOVETO -32768 32767
op $OUTTEXT; str "Stand By"
op $CLEARDEVICE
op $SETTEXTSTYLE 2 1 32767
op $OUTTEXT; str $'\x01\x7f\xff\xfe 1/8'
write text-scales-and-odd-bytes

seed=""
wide $LINE -2147483648 -2147483648 2147483647 2147483647
wide $CIRCLE 2147483647 -2147483648 2147483647
wide $MOVETO 2147483647 2147483647
wide $LINEREL 2147483647 2147483647
wide $SETUSERCHARSIZE 2147483647 1 2147483647 1
wide $OUTTEXTXY -2147483648 2147483647; str "xyz"
wide $FLOODFILL 0 0 -2147483648
write wide-arguments
