#!/bin/bash
# Writes the keystroke fuzzer's seed inputs into fuzz/seeds/keys (see the
# encoding at the top of keys_fuzzer.cpp). Each seed is one or more whole
# passes of the program: the title, the questions, paging and the closing
# screen.
set -eu
export LC_ALL=C
out="$(dirname "$0")/seeds/keys"
mkdir -p "$out"

seed="" # bytes of the seed being built, as printf escapes

byte() { seed+=$(printf '\\x%02x' "$1"); }
key() { for v; do byte 0; byte "$v"; done; }       # key VALUE...: each at the next wait
text() {                                           # text STRING: each character a key
    local s=$1 i
    for ((i = 0; i < ${#s}; i++)); do
        key "$(printf '%d' "'${s:i:1}")"
    done
}
slow() { byte $((0x80 + $1 / 200)); byte "$2"; } # slow MS VALUE: after the wait lasted MS
ext() { byte $((0xC0)); byte "$1"; }              # ext SCAN: a two-part key
together() { byte $((0xE0 + $1 - 2)); byte 0; }  # together N: the next N keys at once
pause() { byte 0xF0; byte $(($1 / 100)); }       # pause MS, up to 25500
start() { seed=""; byte "$1"; }                   # start OPTIONS
write() { printf "$seed" >"$out/$1"; }

SPACE=32 BACKSPACE=8 ENTER=13
page_all() { key $SPACE $SPACE $SPACE $SPACE; }

start 0
key 107
text nn
page_all
key 120
write default-pass

start 1 # no audio device
key 107
text nn
pause 20000 # the prompt's hint and beeps
page_all
key 120
write default-pass-silent

start 0
slow 2000 107 # the title's rays sweep a while first
text nyo
page_all
key 121 # restart
text nys
key $SPACE $BACKSPACE $BACKSPACE $SPACE $SPACE $SPACE $SPACE
key 110
write open-then-short

start 0
key 107
text y32767
key $ENTER
text yu32767
key $ENTER
text -32767
key $ENTER
page_all
key 89
text y1
key $ENTER
text yu1
key $ENTER
text 32767
key $ENTER
page_all
key 27
write user-load-extremes

start 0
key 107
text y99999999
key $ENTER
text yu0012
key $BACKSPACE $BACKSPACE $ENTER
text -
key $BACKSPACE
text --77
key $ENTER
page_all
key 121
text nyU
key $ENTER $ENTER
page_all
key 121
text y0000000042yu12345678901 # ten characters end a field by themselves
text -123456789
page_all
key 13
write number-fields

start 0
ext 121 # Alt+2 ends the title; its second value, a "y", is flushed
ext 121 # Alt+2 answers the first question: its second value is a "y"
text 75
key $ENTER
text yu
ext 49  # Alt+N: its second value is the digit 1
key $ENTER 13
together 17 # more than the buffer holds: the last two are lost
key 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32 32
pause 9000
key 65
ext 32 # its second value counts as Space
ext 72
together 3
key 32 $BACKSPACE 32
together 2
key 32 32
pause 3000
together 3
text yyy # a restart whose extra keys are flushed
text n
together 2
text ny
key 111 32 32 32 32
ext 68
write two-part-and-bursts

# Several passes, each with its own line.
start 0
key 107
for pass in "y75\ryu100\r50\r" "nyo" "nys" "y300\ryu10\r-90\r" "nn" "y1\ryu32767\r\r"; do
    printf -v keys "$pass"
    text "$keys"
    key $SPACE $SPACE $BACKSPACE $SPACE $SPACE $SPACE
    key 121
done
text nn
page_all
key 110
write six-passes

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
