#include "screens/polar_pen.h"

#include "platform/graphics.h"

#include <cmath>

namespace vantorel {

void polar_linerel(std::int16_t angle, std::int16_t length) {
    float r = static_cast<float>(angle) * DEG_TO_RAD;
    auto l = static_cast<float>(length);
    // Each product is rounded to single precision, then truncated to pixels.
    auto x = static_cast<float>(std::cos(static_cast<double>(r)) * static_cast<double>(l));
    auto y = static_cast<float>(std::sin(static_cast<double>(r)) * static_cast<double>(-1.0f * l));
    linerel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

void draw_phasor(std::int16_t angle, std::int16_t length) {
    polar_linerel(angle, length);
    auto barb = static_cast<std::int16_t>(length / 10 + 1);
    if (barb < 2) barb = 2;
    int tip_x = getx();
    int tip_y = gety();
    polar_linerel(static_cast<std::int16_t>(angle + 150), barb);
    moveto(tip_x, tip_y);
    polar_linerel(static_cast<std::int16_t>(angle + 210), barb);
}

} // namespace vantorel
