#include "screens/stand_by_screen.h"

#include "platform/console.h"
#include "platform/graphics.h"

namespace vantorel {

namespace {

constexpr int WORDS_X = 320;
constexpr int WORDS_Y = 200;
constexpr int SCALE_DIVISOR = 7;
constexpr int LAST_SCALE = 28; // the zoom runs while the scale is at most this
constexpr unsigned FRAME_MS = 20;
constexpr unsigned SETTLE_MS = 100; // before "Working..." is written

void draw_words(int colour) {
    moveto(WORDS_X, WORDS_Y);
    setcolor(colour);
    outtext("Stand By");
}

} // namespace

void show_stand_by() {
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);

    // Each frame is erased by drawing it again in black before the next,
    // larger one, so only one size is ever on the screen.
    for (int s = 1; s <= LAST_SCALE; s += 2) {
        setusercharsize(s, SCALE_DIVISOR, s, SCALE_DIVISOR);
        draw_words(15);
        delay(FRAME_MS);
        draw_words(0);
    }
    draw_words(15); // at the last scale, and it stays

    settextstyle(GOTHIC_FONT, HORIZ_DIR, 7);
    moveto(320, 479 - textheight("Working..."));
    delay(SETTLE_MS);
    outtext("Working...");
}

} // namespace vantorel
