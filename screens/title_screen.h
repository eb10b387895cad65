// The opening screen: a ring, the title lines and sweeping rays until a key.
#pragma once

#include <cstdint>

namespace vantorel {

// Animation steps drawn by the last show_title before a key was waiting.
extern std::int32_t title_steps_drawn;

// The ray of whole degree i (0 to 359): its start point, 183 pixels from the
// centre of the screen, and its length, from 40 to 120 pixels. Finds the
// start point with the polar pen, so it moves the current position and draws
// the radius in the current colour; the title draws it in the background.
void title_ray(std::int16_t i, std::int16_t* x, std::int16_t* y, std::int16_t* length);

// Draws the title until a key is pressed, reads that key and returns with
// thin solid lines, a black background and a cleared screen.
void show_title();

} // namespace vantorel
