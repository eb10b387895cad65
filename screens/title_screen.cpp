#include "screens/title_screen.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "screens/polar_pen.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vantorel {

namespace {

// The degree-to-radian factor the ray lengths are computed with. It is
// coarser than the pen's own and shortens some rays by a pixel.
constexpr float TITLE_DEG_TO_RAD = 0.01745f;

constexpr int CENTRE_X = 320;
constexpr int CENTRE_Y = 240;
constexpr int RAY_COUNT = 360;
constexpr std::int16_t RING_RADIUS = 183; // where the rays start
constexpr std::int16_t RAY_MIN_LENGTH = 40;
constexpr double RAY_SWING = 40.0 + 40.0; // length added at 0 and 180 degrees
constexpr int RING_CIRCLES[] = {180, 179, 178, 177, 176};
constexpr int FIRST_LAP_COLOUR = colour::YELLOW;
constexpr int COLOUR_CHANGE_RAY = 270; // each colour starts with the ray pointing down
constexpr int COLOUR_CYCLE = 10;       // colours 0 to 9
constexpr int STEPS_PER_PROMPT = 2000; // the prompt comes after one step more than this

} // namespace

std::int32_t title_steps_drawn = 0;

void title_ray(std::int16_t i, std::int16_t* x, std::int16_t* y, std::int16_t* length) {
    moveto(CENTRE_X, CENTRE_Y);
    polar_linerel(i, RING_RADIUS);
    *x = static_cast<std::int16_t>(getx());
    *y = static_cast<std::int16_t>(gety());
    // The angle stays in double precision up to cos; only the scaled cosine
    // is rounded to single precision, then truncated to whole pixels.
    double radians = static_cast<double>(TITLE_DEG_TO_RAD) * i;
    auto swing = static_cast<float>(std::cos(radians) * RAY_SWING);
    auto v = static_cast<std::int16_t>(swing);
    *length = static_cast<std::int16_t>(std::abs(v) + RAY_MIN_LENGTH);
}

void show_title() {
    std::int16_t ring_x[RAY_COUNT];
    std::int16_t ring_y[RAY_COUNT];
    std::int16_t ring_length[RAY_COUNT];

    // Colour 0 turns light grey; the radii drawn to find the start points are
    // drawn in it and stay invisible.
    setbkcolor(7);
    setcolor(0);
    for (int i = 0; i < RAY_COUNT; i++) {
        title_ray(static_cast<std::int16_t>(i), &ring_x[i], &ring_y[i], &ring_length[i]);
    }

    setlinestyle(SOLID_LINE, 1, THICK_WIDTH);
    setcolor(1);
    for (int r : RING_CIRCLES)
        circle(CENTRE_X, CENTRE_Y, r);

    settextstyle(SMALL_FONT, HORIZ_DIR, 8);
    int h = textheight("HELLO") / 2;
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(CENTRE_X, CENTRE_Y - 3 * h, "Analysis");
    outtextxy(CENTRE_X, CENTRE_Y - 6 * h, "Vantorel");
    outtextxy(CENTRE_X, CENTRE_Y, "by");
    outtextxy(CENTRE_X, CENTRE_Y + 3 * h, "Ostrevan");
    outtextxy(CENTRE_X, CENTRE_Y + 6 * h, "Bramholt");

    setcolor(FIRST_LAP_COLOUR);
    int i = 0;
    int c = 0;
    int n = 0;
    title_steps_drawn = 0;
    while (kbhit() == 0) {
        moveto(ring_x[i], ring_y[i]);
        polar_linerel(static_cast<std::int16_t>(i), ring_length[i]);
        if (title_steps_drawn < INT32_MAX)
            title_steps_drawn++;
        i++;
        if (i == COLOUR_CHANGE_RAY) {
            c++;
            if (c == COLOUR_CYCLE)
                c = 0;
            setcolor(c);
        }
        if (i >= RAY_COUNT)
            i = 0;
        n++;
        if (n > STEPS_PER_PROMPT) {
            n = 0;
            setcolor(1);
            outtextxy(CENTRE_X, CENTRE_Y + 10 * h, "(Press a key)");
            setcolor(c);
        }
    }
    getch();

    setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
    setbkcolor(0);
    cleardevice();
}

} // namespace vantorel
