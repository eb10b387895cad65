#include "dialogue/waiting_wheel.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "screens/polar_pen.h"

#include <cstdint>

namespace vantorel {

std::int16_t wheel_angles[6];

namespace {

constexpr int HANDS = 3;
constexpr int NEXT = 3; // offset of a hand's next angle from its shown angle
constexpr std::int16_t HAND_LENGTH = 40;
constexpr int CENTRE_X = 320;
constexpr int CENTRE_Y = 130;
constexpr int HAND_COLOUR = colour::MAGENTA;
constexpr int DOT_COLOUR = colour::RED;
constexpr unsigned FRAME_MS = 5;
constexpr std::int16_t FULL_TURN = 360;

// True for about one rand() value in `parts`: (r * parts) / 32767 below 1.
bool one_in(std::int32_t parts) {
    std::int32_t r = rand();
    return (r * parts) / RAND_LIMIT < 1;
}

} // namespace

void seed_from_clock() {
    srand(static_cast<std::uint16_t>(time(nullptr)));
}

void draw_wheel_hands(std::int16_t draw) {
    int first = draw == 1 ? NEXT : 0;
    setcolor(draw == 1 ? HAND_COLOUR : 0);
    moveto(CENTRE_X, CENTRE_Y);
    for (int hand = 0; hand < HANDS; hand++) {
        polar_linerel(wheel_angles[first + hand], HAND_LENGTH);
    }
}

int idle_wheel() {
    seed_from_clock();
    int hit = 0;
    while ((hit = kbhit()) == 0) {
        draw_wheel_hands(1);
        delay(FRAME_MS);
        if (one_in(3))
            wheel_angles[NEXT + 0]++;
        if (one_in(2))
            wheel_angles[NEXT + 1]++;
        wheel_angles[NEXT + 2]++;
        // A start angle may be 360 itself, so a hand can step past 360;
        // taking a full turn off keeps every angle in 0 to 359.
        for (int hand = 0; hand < HANDS; hand++) {
            if (wheel_angles[NEXT + hand] >= FULL_TURN)
                wheel_angles[NEXT + hand] -= FULL_TURN;
        }
        draw_wheel_hands(0);
        putpixel(getx(), gety(), DOT_COLOUR);
        for (int hand = 0; hand < HANDS; hand++) {
            wheel_angles[hand] = wheel_angles[NEXT + hand];
        }
    }
    return hit;
}

} // namespace vantorel
