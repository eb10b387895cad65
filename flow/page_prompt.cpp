/*
 * Polls for a key with a repeating hint, then reads keys until one is Space or Backspace.
 */
#include "flow/page_prompt.h"

#include "platform/console.h"
#include "platform/graphics.h"

namespace vantorel {

namespace {

constexpr int KEY_SPACE = 32;
constexpr int KEY_BACKSPACE = 8;
constexpr std::int16_t IDLE_PERIODS_PER_HINT = 80; // the hint follows the 81st period

} // namespace

std::int16_t page_prompt() {
    settextjustify(CENTER_TEXT, 1);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setcolor(14);
    int h = textheight("H");
    std::int16_t idle = 0;
    while (kbhit() == 0) {
        delay(100);
        idle++;
        // The count reaches 81 after 81 x 100 ms, about 8.1 s, then restarts.
        if (idle > IDLE_PERIODS_PER_HINT) {
            idle = 0;
            outtextxy(320, 481 - h, "(Space - Next Screen    Backspace - Previous Screen)");
            sound(1000);
            delay(5);
            nosound();
        }
    }
    int key = 0;
    // Other keys are swallowed; after one, getch does the waiting and the hint no longer appears.
    do {
        key = getch();
    } while (key != KEY_SPACE && key != KEY_BACKSPACE);
    return key == KEY_BACKSPACE ? -1 : 1;
}

} // namespace vantorel
