#include "screens/polar_pen.h"

#include "platform/graphics.h"

#include <cmath>
#include <cstdint>

namespace vantorel {
namespace {

// One unit in the last place below the float nearest pi/180. Pixel results
// of the pen depend on this exact value and on truncation.
constexpr float DEG_TO_RAD = 0.01745329f;

// The direction of angle + turn as a 16-bit angle. The sum is kept as it is
// unless it would leave the 16-bit range; then a whole number of turns is
// taken off, so that the barbs of an arrow at an extreme angle still lean
// back from its shaft instead of wrapping round to another direction.
std::int16_t turned(std::int16_t angle, int turn) {
    int sum = angle + turn;
    while (sum > INT16_MAX)
        sum -= 360;
    return static_cast<std::int16_t>(sum);
}

} // namespace

void polar_linerel(std::int16_t angle, std::int16_t length) {
    float r = static_cast<float>(angle) * DEG_TO_RAD;
    auto l = static_cast<float>(length);
    // Each product is rounded to single precision, then truncated to pixels.
    // The offsets are truncated to int, not int16_t: length -32768 can give
    // +32768, which a 16-bit offset would turn into the opposite direction.
    auto x = static_cast<float>(std::cos(static_cast<double>(r)) * static_cast<double>(l));
    auto y = static_cast<float>(std::sin(static_cast<double>(r)) * static_cast<double>(-1.0f * l));
    linerel(static_cast<int>(x), static_cast<int>(y));
}

void draw_phasor(std::int16_t angle, std::int16_t length) {
    polar_linerel(angle, length);
    auto barb = static_cast<std::int16_t>(length / 10 + 1);
    if (barb < 2)
        barb = 2;
    int tip_x = getx();
    int tip_y = gety();
    polar_linerel(turned(angle, 150), barb);
    moveto(tip_x, tip_y);
    polar_linerel(turned(angle, 210), barb);
}

} // namespace vantorel
