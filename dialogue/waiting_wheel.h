// The waiting wheel: three jointed hands that turn above the questions while
// a key is awaited, the tip leaving red dots.
#pragma once

#include <cstdint>

namespace vantorel {

// Entries 0 to 2: the shown angles of hands 0 to 2; entries 3 to 5: their
// next angles. Degrees, counter-clockwise.
extern std::int16_t wheel_angles[6];

// Seeds the random generator with the clock, cut to 16 bits.
void seed_from_clock();

// Turns the wheel until a key is waiting and returns kbhit's value; the key
// is left for the caller. Moves the current position and changes the colour.
int idle_wheel();

// 1: draws the chain at the next angles in magenta; 0: erases it at the
// shown angles.
void draw_wheel_hands(std::int16_t draw);

} // namespace vantorel
