// The polar pen: lines and arrows given as an angle in whole degrees and a
// length in pixels, drawn from the current position in the current colour,
// line style and thickness.
#pragma once

#include <cstdint>

namespace vantorel {

// Draws a line of the given direction and length; the current position ends
// at the line's end. 0 degrees points right, 90 up; any angle is accepted.
void polar_linerel(std::int16_t angle, std::int16_t length);

// Draws an arrow: a shaft and two barbs at its tip. The current position
// ends at the end of the second barb.
void draw_phasor(std::int16_t angle, std::int16_t length);

} // namespace vantorel
