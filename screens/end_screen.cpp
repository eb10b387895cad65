#include "screens/end_screen.h"

#include "platform/console.h"
#include "platform/graphics.h"

#include <cstdint>

namespace vantorel {

namespace {

constexpr int SHADOW = 5;        // drawn black through palette entry 5
constexpr int CYCLING = 9;       // "Restart?" changes colour through entry 9
constexpr int SHADOW_DEPTH = 10; // copies, one pixel apart down the diagonal
constexpr int SHADOW_START_VALUE = 5;
constexpr int CYCLING_START_VALUE = 57;
constexpr std::int16_t FIRST_VALUE = 1; // never 0, so the text never turns black
constexpr std::int16_t LAST_VALUE = 63;
constexpr unsigned CYCLE_STEP_MS = 100;

// Draws text with a solid shadow toward the lower right, then the text
// itself on top in colour.
void shadowed(int x, int y, const char* text, int colour) {
    setcolor(SHADOW);
    for (int i = 0; i < SHADOW_DEPTH; i++)
        outtextxy(x + i, y + i, text);
    setcolor(colour);
    outtextxy(x, y, text);
}

} // namespace

std::int16_t show_the_end() {
    cleardevice();
    setpalette(SHADOW, 0);
    setbkcolor(7);
    // Nothing on the cleared screen is white, so the hatch covers it all.
    setfillstyle(HATCH_FILL, 8);
    floodfill(1, 1, 15);

    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 8);
    shadowed(320, 220, "The End.", 15);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 6);
    shadowed(320, 360, "Restart?", CYCLING);

    std::int16_t c = FIRST_VALUE;
    while (kbhit() == 0) {
        setpalette(CYCLING, c);
        delay(CYCLE_STEP_MS);
        c++;
        if (c > LAST_VALUE)
            c = FIRST_VALUE;
    }

    // Put the palette back and clear before the key is read, so the screen
    // is blank whatever the answer.
    setpalette(SHADOW, SHADOW_START_VALUE);
    setpalette(CYCLING, CYCLING_START_VALUE);
    setbkcolor(0);
    cleardevice();

    int key = getch();
    return static_cast<std::int16_t>((key == 'y' || key == 'Y') ? 1 : 0);
}

} // namespace vantorel
